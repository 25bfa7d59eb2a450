import QtQuick
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Documents
// One row of the files table: the icon and the name in semi-bold, the date, and the bordered
// "Download" button, or the activity indicator while this file downloads.
Item {
    id: row

    required property FilesController controller
    // The row's file, as the files list gives it.
    required property real fileId
    required property string fileName
    required property string type
    required property string icon
    required property string date
    required property string downloadToken
    readonly property bool downloading: row.controller.isDownloading
                                        && row.controller.downloadingFileId === row.fileId

    implicitHeight: 64

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 12

            Image {
                objectName: "fileIcon"
                Layout.minimumWidth: 32
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                source: "qrc:/assets/images/" + row.icon
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            Text {
                objectName: "fileName"
                Layout.fillWidth: true
                text: row.fileName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "#1c1b1f"
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
        }

        Text {
            objectName: "fileDate"
            Layout.preferredWidth: Math.max(72, row.width * 0.22)
            text: row.date
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppColors.subHeadingColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
        }

        Item {
            Layout.preferredWidth: Math.max(110, row.width * 0.22)
            Layout.fillHeight: true

            AppLoadingWidget {
                objectName: "fileDownloading"
                anchors.centerIn: parent
                visible: row.downloading
            }
            AppBorderButton {
                objectName: "fileDownloadButton"
                anchors.centerIn: parent
                visible: !row.downloading
                Accessible.name: "Download " + row.fileName
                onClicked: row.controller.downloadFiles(row.fileId, row.downloadToken, row.fileName,
                                                        row.type)
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#eef0f3"
    }
}
