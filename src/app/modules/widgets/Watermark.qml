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
//
// A page in a process of its own draws its watermark in its own window (the program's window
// cannot draw over another process's window): the program passes on the texts and its window's
// size, so the marks fall where they would in the program's window.
Item {
    id: overlay

    property string host: "video"
    // The application window's size and the student's texts. A page in a process of its own
    // names those of the program's window and session.
    property real windowWidth: Window.window ? Window.window.width : width
    property real windowHeight: Window.window ? Window.window.height : height
    property string email: Session.userEmail
    property string userName: Session.userName
    readonly property string nameLine: overlay.userName + WatermarkGrid.suffixFor(host)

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
