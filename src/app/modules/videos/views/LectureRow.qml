import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// One lecture in a category list, 30 high and tappable over its whole width: a marker bar when
// it is the lecture in the course player, a play icon (a pause icon while that lecture plays)
// and its text. Tapping it calls picked().
Item {
    id: row

    required property var video
    property string text: video ? video.title : ""
    required property VideoCatalogueController catalogue
    readonly property bool isCurrent: !!catalogue.currentVideo
                                      && !!video
                                      && catalogue.currentVideo.videoId === video.videoId
    readonly property bool isPlaying: isCurrent && !catalogue.playback.isCourseVideoPaused

    signal picked()

    objectName: "lectureRow"
    width: parent ? parent.width : implicitWidth
    implicitWidth: rowLayout.implicitWidth
    height: 30

    Row {
        id: rowLayout
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        Item { width: 4; height: 1 }
        Rectangle {
            objectName: "currentLectureMarker"
            visible: row.isCurrent
            width: 3
            height: 18
            color: AppColors.appPrimaryColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { width: 6; height: 1 }
        Image {
            objectName: row.isPlaying ? "lecturePauseIcon" : "lecturePlayIcon"
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            anchors.verticalCenter: parent.verticalCenter
            source: row.isPlaying ? "qrc:/assets/icons/ui/pause_primary.png"
                                  : "qrc:/assets/icons/ui/play_primary.png"
        }
        Text {
            objectName: "lectureRowText"
            width: row.width - 4 - (row.isCurrent ? 3 : 0) - 6 - 20 - 4
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            elide: Text.ElideRight
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodyMedium
        }
    }

    AppClickArea {
        anchors.fill: parent
        focusRing.radius: 4
        Accessible.name: row.text
        Accessible.selected: row.isCurrent
        onActivated: row.picked()
    }
}
