import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
import Qemi.Profile
import Qemi.Home
// The home page: the announcement strip, the welcome card and the welcome video's place. While
// the profile loads, only the activity indicator.
Item {
    id: page
    objectName: "homeSubView"

    required property HomeController controller
    readonly property bool loading: !!controller && controller.isProfileLoading

    AppLoadingWidget {
        objectName: "homeLoading"
        anchors.centerIn: parent
        visible: page.loading
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: !page.loading
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 0

            AnnouncementComponent {
                objectName: "announcement"
                Layout.fillWidth: true
                Layout.preferredHeight: 42
                Layout.bottomMargin: 12
                markup: page.controller.announcementMarkup
            }

            Rectangle {
                objectName: "welcomeCard"
                Layout.fillWidth: true
                Layout.preferredHeight: welcome.implicitHeight + 24
                radius: 12
                color: "white"
                border.width: 1
                border.color: "#e6e8ec"
                visible: welcome.text !== ""

                Text {
                    id: welcome
                    objectName: "welcomeText"
                    anchors.fill: parent
                    anchors.margins: 12
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    text: page.controller.playback.welcomeMessage
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    color: "#1c1b1f"
                    linkColor: AppColors.appPrimaryColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodyMedium
                    onLinkActivated: (link) => Utils.openDeviceBrowser(link)
                    HoverHandler {
                        cursorShape: welcome.hoveredLink !== "" ? Qt.PointingHandCursor
                                                                : Qt.ArrowCursor
                    }
                }
            }

            Item { Layout.preferredHeight: 20 }

            // The welcome video: the picture covers the block; the thumbnail, whole and centred,
            // fills it down to 80 pixels above the bottom (the button bar stays reachable) until
            // the first play.
            Rectangle {
                id: welcomeVideo
                objectName: "welcomeVideoBlock"
                visible: !!page.controller && page.controller.hasProfile
                Layout.fillWidth: true
                Layout.preferredHeight: 500
                radius: 12
                color: "black"
                clip: true

                VideoBlock {
                    anchors.fill: parent
                    player: page.controller.playback.welcomePlayer
                    playback: page.controller.playback
                    withCloseButton: false
                    showWatermark: false
                    ownFullScreenButton: true
                    fillMode: VideoSurface.Cover
                }

                LoadableImage {
                    objectName: "welcomeThumbnail"
                    visible: page.controller.playback.showWelcomeThumbnail
                             && page.controller.playback.welcomeThumbnail !== ""
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 80
                    // The whole picture, scaled to fit: never cropped at any width.
                    contain: true
                    source: page.controller.playback.welcomeThumbnail
                }

                // The rounded corners: the page's colour drawn over the picture's corners.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -8
                    radius: 20
                    color: "transparent"
                    border.width: 8
                    border.color: AppTheme.scaffoldBackgroundColor
                    enabled: false
                }
            }
        }
    }
}
