pragma ComponentBehavior: Bound
import QtQuick
import Qemi.Core
import Qemi.Widgets
// The watermark over protected content: a grid of two-line marks (the student's e-mail, then the
// name with the host's suffix), each turned about its centre. It fills its parent and is placed
// after the content, so the marks are drawn above it; the grid follows the window's size and
// the marks outside the parent are clipped. It takes no pointer input: clicks, wheel and hover
// reach the content beneath.
//
//   Watermark { host: "video" }   // "video", "pdf", "notes" or "meeting"
Item {
    id: overlay

    property string host: "video"

        readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property real windowHeight: Window.window ? Window.window.height : height
    readonly property string email: Session.userEmail
    readonly property string nameLine: Session.userName
                                       + WatermarkGrid.suffixFor(host)

    objectName: "watermark"
    anchors.fill: parent
    enabled: false
    clip: true
    z: 1

    Repeater {
        model: WatermarkGrid.marks(overlay.host, overlay.windowWidth, overlay.windowHeight)

        Column {
            required property var modelData
            objectName: "watermarkMark"
            x: modelData.x
            y: modelData.y
            rotation: WatermarkGrid.rotationDegrees()

            // Plain text: markup in a name ("<font color=...>") must not restyle or hide a mark.
            Text {
                text: overlay.email
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: Qt.rgba(0, 0, 0, 0.38)
            }
            Text {
                text: overlay.nameLine
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: Qt.rgba(0, 0, 0, 0.38)
            }
        }
    }
}
