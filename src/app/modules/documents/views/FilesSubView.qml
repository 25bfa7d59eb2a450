pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Documents
// The student's files: "Recent Files" over a white panel holding the table (an icon and the
// name, the date, the download), or the empty state with "Try again" when no list came. The
// activity indicator fills the page while the first list loads; a list on screen stays there
// while a fresh one loads.
Item {
    id: page
    objectName: "filesSubView"

    required property FilesController controller

    AppLoadingWidget {
        objectName: "filesLoading"
        anchors.centerIn: parent
        visible: page.controller.isLoading && !page.controller.hasFiles
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 20
        spacing: 16
        visible: !page.controller.isLoading || page.controller.hasFiles

        Text {
            objectName: "filesHeading"
            text: "Recent Files"
            color: "#1c1b1f"
            font.family: AppTheme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Bold
        }

        Rectangle {
            objectName: "filesPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 12
            color: "white"

            Column {
                objectName: "noFiles"
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 16
                visible: !page.controller.hasFiles

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(180, parent.width)
                    height: width
                    source: "qrc:/assets/images/no_files_icon.png"
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "No files uploaded so far! Check later"
                    color: AppColors.subHeadingColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                }
                TryAgainButton {
                    objectName: "filesTryAgain"
                    anchors.horizontalCenter: parent.horizontalCenter
                    onClicked: page.controller.fetchUserFiles()
                }
            }

            // The three columns' headers are empty: a thin header row over the table.
            Rectangle {
                id: headerRow
                objectName: "filesHeaderRow"
                anchors.top: parent.top
                anchors.topMargin: 12
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                height: 1
                color: "#eef0f3"
                visible: page.controller.hasFiles
            }

            ListView {
                id: table
                objectName: "filesTable"
                anchors.top: headerRow.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                anchors.topMargin: 0
                visible: page.controller.hasFiles
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: page.controller.files
                ScrollBar.vertical: ScrollBar {}

                delegate: FileRow {
                    width: ListView.view.width
                    controller: page.controller
                }
            }
        }
    }
}
