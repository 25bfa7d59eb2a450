import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi

// The home page: the announcement strip, the welcome card and the welcome video's place. While
// the profile loads, only the activity indicator.
Item {
    id: page
    objectName: "homeSubView"

    readonly property var controller: Registry.lookup("HomeController")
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
                    text: page.controller ? page.controller.welcomeMessage : ""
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

            // The welcome video comes here with the video playback; meanwhile its thumbnail.
            LoadableImage {
                objectName: "welcomeThumbnail"
                visible: !!page.controller && page.controller.welcomeThumbnail !== ""
                Layout.preferredWidth: Math.min(column.width, 640)
                Layout.preferredHeight: Layout.preferredWidth * 9 / 16
                source: page.controller ? page.controller.welcomeThumbnail : ""
            }
        }
    }
}
