pragma ComponentBehavior: Bound
import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Quiz
// One question (_buildQuestion): "Q1) ..." and its options "A) ...". The option whose text is
// the chosen answer shows purple; options with the same text show alike.
Column {
    id: question
    objectName: "quizQuestion"

    property int questionIndex: 0
    // The question as the attempt's question list gives it: the heading, the options as sent,
    // and their lettered labels.
    required property string heading
    required property var options
    required property var labels
    property var chosen
    property bool wide: true
    property real optionWidth: width
    signal choose(string text)

    readonly property bool answered: question.options.indexOf(question.chosen) >= 0

    // Arrow keys move the keyboard focus from option to option of this question, round the
    // ends; Space or Enter then chooses the focused option. Tab goes on to the next question.
    function focusOption(i: int) {
        const n = question.options.length;
        if (n === 0)
            return;
        const at = (i + n) % n;
        const slot = wideOptions.itemAt(at);
        const item = question.wide ? (slot ? slot.children[0] : null) : narrowOptions.itemAt(at);
        if (item)
            item.forceActiveFocus(Qt.TabFocusReason);
    }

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

    // _buildAnswerOption: one row, the width shared equally. (A plain row: Qt 6.4's RowLayout
    // kept the options a narrowing window had just removed and laid them out once freed.)
    Row {
        id: wideRow
        visible: question.wide
        width: question.width
        Repeater {
            id: wideOptions
            model: question.wide ? question.options.length : 0
            Item {
                id: optionSlot
                required property int index
                width: wideRow.width / Math.max(1, question.options.length)
                height: wideOption.implicitHeight
                AnswerOption {
                    id: wideOption
                    x: 6
                    width: parent.width - 12
                    optionIndex: optionSlot.index
                    label: question.labels[optionSlot.index]
                    selected: question.chosen === question.options[optionSlot.index]
                    onActivated: question.choose(question.options[optionSlot.index])
                }
            }
        }
    }

    // _buildAnswerOptionMobile: one option per line.
    Column {
        visible: !question.wide
        spacing: 12
        Repeater {
            id: narrowOptions
            model: question.wide ? 0 : question.options.length
            AnswerOption {
                required property int index
                optionIndex: index
                width: question.optionWidth
                label: question.labels[index]
                selected: question.chosen === question.options[index]
                onActivated: question.choose(question.options[index])
            }
        }
    }

    component AnswerOption: AppClickArea {
        id: option
        objectName: "answerOption"
        property int optionIndex: 0
        property string label
        property bool selected: false
        readonly property color color: selected ? AppColors.purple : "#EEEEEE"

        implicitHeight: optionText.implicitHeight + 16
        // One Tab stop per question, as in a radio group: the chosen option, or the first.
        activeFocusOnTab: option.selected || (!question.answered && option.optionIndex === 0)
        Accessible.role: Accessible.RadioButton
        Accessible.name: option.label
        Accessible.checkable: true
        Accessible.checked: option.selected
        Keys.onUpPressed: question.focusOption(option.optionIndex - 1)
        Keys.onLeftPressed: question.focusOption(option.optionIndex - 1)
        Keys.onDownPressed: question.focusOption(option.optionIndex + 1)
        Keys.onRightPressed: question.focusOption(option.optionIndex + 1)

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: option.color
        }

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
    }
}
