import QtQuick
import Qemi.Core
import Qemi.Widgets
// The announcement strip: the portal's announcement as HTML, scrolling right to left at 70
// pixels a second without end while the window can be seen. Empty while there is none.
Rectangle {
    id: strip

    // The announcement's HTML; the strip is empty while it is.
    property string markup
    readonly property real speed: 70

    implicitHeight: 42
    radius: 12
    color: "white"
    border.width: 1.5
    border.color: "white"
    clip: true

    Text {
        id: marquee
        objectName: "announcementText"
        anchors.verticalCenter: parent.verticalCenter
        visible: strip.markup !== ""
        text: strip.markup
        textFormat: Text.RichText
        color: "black"
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodyMedium
        onLinkActivated: (link) => Utils.openDeviceBrowser(link)

        HoverHandler {
            cursorShape: marquee.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        NumberAnimation on x {
            id: scroll
            // Paused, not stopped, while nobody can see the window: it goes on where it was.
            running: marquee.visible && strip.width > 0
            paused: running && !ScreenActivity.shown
            from: strip.width
            to: -marquee.implicitWidth
            duration: Math.max(1, (strip.width + marquee.implicitWidth) / strip.speed * 1000)
            loops: Animation.Infinite
        }
    }
    onMarkupChanged: if (scroll.running) scroll.restart()
}
