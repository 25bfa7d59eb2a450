pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Quiz
// One question (_buildQuestion): "Q1) ..." and its options "A) ...". The option whose text is
// the chosen answer shows purple; options with the same text show alike.
Column {
    id: question
    objectName: "quizQuestion"

    property int questionIndex: 0
    property string heading
    property var options: []
    property var labels: []
    property var chosen
    property bool wide: true
    property real optionWidth: width
    signal choose(string text)

    spacing: 8
    bottomPadding: 20

    Text {
        width: question.width
        text: question.heading
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.family: AppTheme.fontFamily
        font.pixelSize: 16
        font.bold: true
        color: "black"
    }

    // _buildAnswerOption: one row, the width shared equally.
    RowLayout {
        visible: question.wide
        width: question.width
        spacing: 0
        Repeater {
            model: question.wide ? question.options.length : 0
            Item {
                id: optionSlot
                required property int index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                implicitHeight: wideOption.implicitHeight
                AnswerOption {
                    id: wideOption
                    x: 6
                    width: parent.width - 12
                    label: question.labels[optionSlot.index]
                    selected: question.chosen === question.options[optionSlot.index]
                    onClicked: question.choose(question.options[optionSlot.index])
                }
            }
        }
    }

    // _buildAnswerOptionMobile: one option per line.
    Column {
        visible: !question.wide
        spacing: 12
        Repeater {
            model: question.wide ? 0 : question.options.length
            AnswerOption {
                required property int index
                width: question.optionWidth
                label: question.labels[index]
                selected: question.chosen === question.options[index]
                onClicked: question.choose(question.options[index])
            }
        }
    }

    component AnswerOption: Rectangle {
        id: option
        objectName: "answerOption"
        property string label
        property bool selected: false
        signal clicked()

        implicitHeight: optionText.implicitHeight + 16
        radius: 8
        color: selected ? AppColors.purple : "#EEEEEE"

        Text {
            id: optionText
            x: 16
            y: 8
            width: option.width - 32
            text: option.label
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            color: option.selected ? "white" : "black"
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: option.clicked()
        }
    }
}
