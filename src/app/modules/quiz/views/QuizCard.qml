import QtQuick
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Quiz
// One quiz: title, duration, due date, the action ("Start" or the status chip) and, once marked,
// the marks line. From a card width of 600 one row carries the title and the action; narrower,
// the parts stand one under the other.
Item {
    id: card
    objectName: "quizCard"

    property string cardTitle
    property string cardDescription
    property string cardTime
    property string cardDueDate
    property string cardStatus
    property string cardMarks
    property string cardResult
    property bool open: false
    property bool expired: false
    // The answers wait to be sent again.
    property bool waiting: false
    property bool pass: false
    property bool marksShown: false
    property bool marksShownNarrow: false
    signal startPressed()

    readonly property bool wide: width >= 600

    implicitHeight: box.height + 12

    // The faint shadow: black at 4 %, one pixel down.
    Rectangle {
        x: box.x - 0.3
        y: box.y + 1 - 0.3
        width: box.width + 0.6
        height: box.height + 0.6
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.04)
    }

    Rectangle {
        id: box
        y: 12
        width: card.width
        height: (card.wide ? wideLayout.implicitHeight : narrowLayout.implicitHeight) + 32
        radius: 8
        color: "white"

        ColumnLayout {
            id: wideLayout
            objectName: "quizCardWide"
            visible: card.wide
            x: 16
            y: 16
            width: box.width - 32
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Text {
                    objectName: "quizTitle"
                    Layout.fillWidth: true
                    text: card.cardTitle
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                    color: "black"
                }
                IconText {
                    icon: "qrc:/assets/icons/ui/timer_black.png"
                    text: card.cardTime + " min"
                }
                IconText {
                    icon: "qrc:/assets/icons/ui/calendar_black.png"
                    text: card.cardDueDate
                }
                QuizAction {
                    visible: card.wide
                    open: card.open
                    expired: card.expired
                    waiting: card.waiting
                    status: card.cardStatus
                    onStartPressed: card.startPressed()
                }
            }
            Item { Layout.preferredHeight: 20 }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: "#e0e0e0"
            }
            Item { Layout.preferredHeight: 12 }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    text: card.cardDescription
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                    color: "black"
                }
                MarksLine {
                    visible: card.wide && card.marksShown
                    marks: card.cardMarks
                    pass: card.pass
                }
            }
        }

        ColumnLayout {
            id: narrowLayout
            objectName: "quizCardNarrow"
            visible: !card.wide
            x: 16
            y: 16
            width: box.width - 32
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                IconText {
                    icon: "qrc:/assets/icons/ui/timer_black.png"
                    text: card.cardTime + " min"
                }
                Item { Layout.fillWidth: true }
                IconText {
                    icon: "qrc:/assets/icons/ui/calendar_black.png"
                    text: card.cardDueDate
                }
            }
            Text {
                Layout.fillWidth: true
                text: card.cardTitle
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 18
                font.bold: true
                color: "black"
            }
            Text {
                Layout.fillWidth: true
                text: card.cardDescription
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: "black"
            }
            QuizAction {
                visible: !card.wide
                open: card.open
                expired: card.expired
                waiting: card.waiting
                status: card.cardStatus
                onStartPressed: card.startPressed()
            }
            MarksLine {
                visible: !card.wide && card.marksShownNarrow
                marks: card.cardMarks
                pass: card.pass
            }
        }
    }

    component IconText: Row {
        property url icon
        property string text
        spacing: 4
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: parent.icon
            width: 16
            height: 16
            sourceSize.width: 48
            sourceSize.height: 48
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.text
            font.family: AppTheme.fontFamily
            font.pixelSize: 12
            color: "black"
        }
    }

    // "Start" while the quiz is open, otherwise the status chip.
    component QuizAction: Item {
        id: quizAction
        property bool open
        property bool expired
        property bool waiting
        property string status
        signal startPressed()
        implicitWidth: open ? startButton.implicitWidth : chip.implicitWidth
        implicitHeight: open ? startButton.implicitHeight : chip.implicitHeight
        AppCustomButton {
            id: startButton
            objectName: "quizStartButton"
            visible: quizAction.open
            text: "Start"
            backgroundColor: AppColors.appPrimaryColor
            leftPadding: 24
            rightPadding: 24
            topPadding: 12
            bottomPadding: 12
            onClicked: quizAction.startPressed()
        }
        Rectangle {
            id: chip
            objectName: "quizStatusChip"
            visible: !quizAction.open
            implicitWidth: chipText.implicitWidth + 16
            implicitHeight: chipText.implicitHeight + 8
            radius: 4
            color: quizAction.expired ? AppColors.assignmentRedColor
                                      : quizAction.waiting ? AppColors.assignmentBlueColor
                                                           : AppColors.assignmentGreenColor
            Text {
                id: chipText
                anchors.centerIn: parent
                text: quizAction.status
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    // The marks, green when passed.
    component MarksLine: Text {
        property string marks
        property bool pass
        objectName: "quizMarks"
        text: "Obtained Marks: " + marks
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        font.bold: true
        color: pass ? AppColors.assignmentGreenColor : AppColors.assignmentRedColor
    }
}
