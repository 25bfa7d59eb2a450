import QtQuick
import QtQuick.Layouts
import Qemi.Core
// A handed-in or closed assignment: the status chip in its colour, the due date, the title and
// description, the marks and the result (green only for "pass"), and the remarks when there are
// any. Its texts are larger when the card is wider than 600.
Rectangle {
    id: card
    objectName: "assignmentCard"

    property string statusLabel
    property color statusColor: AppColors.assignmentBlueColor
    property string title
    property string description
    property string dueDate
    property string marks
    property string result
    property bool passed: false
    property string remarks
    readonly property bool large: width > 600
    readonly property color resultColor: passed ? AppColors.assignmentGreenColor
                                                : AppColors.assignmentRedColor

    implicitHeight: layout.implicitHeight + 32
    radius: 10
    color: "white"
    clip: true

    ColumnLayout {
        id: layout
        x: 16
        y: 16
        width: card.width - 32
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                objectName: "statusChip"
                implicitWidth: chipText.implicitWidth + 20
                implicitHeight: chipText.implicitHeight + 8
                radius: height / 2
                color: card.statusColor
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: card.statusLabel
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: card.large ? 14 : 12
                }
            }
            Item { Layout.fillWidth: true }
            CardDate { date: card.dueDate }
        }
        Text {
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTheme.fontFamily
            font.pixelSize: card.large ? 19 : 17
            font.bold: true
            color: "black"
        }
        Text {
            Layout.fillWidth: true
            text: card.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.family: AppTheme.fontFamily
            font.pixelSize: card.large ? 15 : 14
            color: "#505050"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            Text {
                objectName: "marksText"
                text: "Total numbers: " + card.marks
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: card.large ? 15 : 14
                font.bold: true
                color: card.resultColor
            }
            Text {
                objectName: "resultText"
                text: "Results: " + card.result
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: card.large ? 15 : 14
                font.bold: true
                color: card.resultColor
            }
        }
        Text {
            objectName: "remarksText"
            Layout.fillWidth: true
            visible: card.remarks !== ""
            text: "Remarks: " + card.remarks
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTheme.fontFamily
            font.pixelSize: card.large ? 15 : 14
            color: "#303030"
        }
    }
}
