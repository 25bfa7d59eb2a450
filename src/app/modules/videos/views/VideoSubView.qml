import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// The video screen: the lecture in the course player with the watermark over it, its info tabs
// ("Description", "Notes"), the description and the notes download. While the catalogue loads,
// only the loading indicator; with no lecture picked, a line saying what to do.
Item {
    id: page
    objectName: "videoSubView"

    required property VideoCatalogueController controller
    readonly property bool loading: !!controller && controller.isVideosLoading
    readonly property var lecture: controller ? controller.currentVideo : undefined
    readonly property bool hasLecture: !!lecture && lecture.videoId !== undefined
    readonly property int selectedTab: controller ? controller.selectedVideoInfoTab : 0

    AppLoadingWidget {
        objectName: "videosLoading"
        anchors.centerIn: parent
        visible: page.loading
    }

    Text {
        objectName: "videosEmptyText"
        anchors.centerIn: parent
        visible: !page.loading && !page.hasLecture
        text: page.controller && page.controller.videoCategories.count > 0
              ? "Select your video to play" : "No Videos Found"
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.titleMedium
        color: "black"
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: !page.loading && page.hasLecture
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: scroller.width
            spacing: 0

            Item { width: 1; height: 12 }

            Rectangle {
                id: videoArea
                objectName: "videoArea"
                width: column.width
                height: 550
                radius: 12
                color: "white"
                clip: true

                VideoBlock {
                    objectName: "courseVideoBlock"
                    anchors.fill: parent
                    player: page.controller.playback.coursePlayer
                    playback: page.controller.playback
                    withCloseButton: false
                    showWatermark: true
                }
            }

            Item { width: 1; height: 18 }

            Item {
                objectName: "videoInfoTabBar"
                visible: page.hasLecture && !!page.controller
                         && page.controller.currentVideo !== undefined
                         && page.controller.showVideoBottomBar()
                width: column.width
                height: visible ? 60 : 0

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0
                    SelectableButton {
                        objectName: "descriptionTabButton"
                        visible: !!page.controller && page.controller.showDescriptionTab
                        width: visible ? 150 : 0
                        text: "Description"
                        selected: page.selectedTab === 0
                        onClicked: page.controller.updateVideoInfoSelection(0)
                    }
                    Item {
                        width: notesTab.visible ? 12 : 0
                        height: 1
                    }
                    SelectableButton {
                        id: notesTab
                        objectName: "notesTabButton"
                        visible: !!page.controller && page.controller.showNotesTab
                        width: visible ? 150 : 0
                        text: "Notes"
                        selected: page.selectedTab === 1
                        onClicked: page.controller.updateVideoInfoSelection(1)
                    }
                }
            }

            Item { width: 1; height: 12 }

            TextEdit {
                objectName: "lectureDescription"
                visible: !!page.controller && page.controller.showDescription
                width: column.width
                height: visible ? implicitHeight : 0
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                text: page.hasLecture ? page.lecture.description : ""
                color: "black"
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleMedium
            }

            // The notes download: the Download button, or the progress while it runs.
            Item {
                objectName: "notesDownloadBlock"
                visible: !!page.controller && page.controller.showNotesDownload
                width: column.width
                height: visible ? 12 + 46 : 0

                AppCustomButton {
                    objectName: "notesDownloadButton"
                    y: 12
                    width: 160
                    height: 46
                    visible: !page.controller.isDownloading
                    text: "Download"
                    iconSource: "qrc:/assets/icons/download.png"
                    backgroundColor: AppColors.appPrimaryColor
                    textColor: "white"
                    textSize: 16
                    textWeight: Font.Normal
                    onClicked: page.controller.downloadFileByUrl(page.lecture.notes)
                }
                Row {
                    y: 12
                    height: 46
                    spacing: 12
                    visible: page.controller.isDownloading
                    AppLoadingWidget {
                        objectName: "notesDownloading"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "notesDownloadProgress"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.controller.downloadProgress >= 0
                              ? Math.round(page.controller.downloadProgress * 100) + " %" : ""
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.bodyMedium
                        color: "black"
                    }
                }
            }
        }
    }
}
