import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
// An open assignment: its status chip and due date, the title and description, and the hand-in
// row: the file button, then Submit (enabled once a file is chosen for this card) or, while this
// card's upload travels, the indicator with the share of the file sent.
Rectangle {
    id: card
    objectName: "assignedAssignmentCard"

    property string statusText
    property string dueDate
    property string title
    property string description
    property string fileButtonLabel: "Upload File"
    property bool uploading: false
    property real uploadProgress: -1
    signal chooseFile()
    signal submitPressed()

    implicitHeight: layout.implicitHeight + 32
    radius: 10
    color: "white"
    clip: true

    ColumnLayout {
        id: layout
        x: 16
        y: 16
        width: card.width - 32
        // In a tile of fixed height the hand-in row sits at the bottom.
        height: Math.max(implicitHeight, card.height - 32)
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                objectName: "statusChip"
                implicitWidth: chipText.implicitWidth + 20
                implicitHeight: chipText.implicitHeight + 8
                radius: height / 2
                color: AppColors.assignmentGreyColor
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: card.statusText
                    textFormat: Text.PlainText
                    color: "black"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 12
                }
            }
            Item { Layout.fillWidth: true }
            CardDate { date: card.dueDate }
        }
        Text {
            objectName: "assignmentTitle"
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTheme.fontFamily
            font.pixelSize: 17
            font.bold: true
            color: "black"
        }
        Text {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: card.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            color: "#505050"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Button {
                id: fileButton
                objectName: "fileButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                enabled: !card.uploading
                text: card.fileButtonLabel
                Accessible.name: text
                onClicked: card.chooseFile()
                Keys.onReturnPressed: card.chooseFile()
                Keys.onEnterPressed: card.chooseFile()
                background: Rectangle {
                    radius: 8
                    FocusRing { shown: fileButton.visualFocus }
                    color: fileButton.down ? "#e0e0e0" : "#f0f0f0"
                }
                contentItem: Row {
                    spacing: 8
                    leftPadding: 4
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/assets/icons/ui/upload_file_black.png"
                        width: 18
                        height: 18
                        sourceSize.width: 36
                        sourceSize.height: 36
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.fileButtonLabel
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        color: "black"
                    }
                }
            }
            AppCustomButton {
                objectName: "submitButton"
                visible: !card.uploading
                Layout.preferredWidth: 100
                Layout.preferredHeight: 40
                text: "Submit"
                textSize: 14
                enabled: card.fileButtonLabel !== "Upload File"
                opacity: enabled ? 1 : 0.5
                onClicked: card.submitPressed()
            }
            Row {
                objectName: "uploadIndicator"
                visible: card.uploading
                Layout.preferredWidth: 100
                spacing: 6
                AppLoadingWidget {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 24
                }
                Text {
                    objectName: "uploadProgressText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.uploadProgress >= 0
                    text: Math.round(card.uploadProgress * 100) + " %"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13
                    color: "#505050"
                }
            }
        }
    }
}
