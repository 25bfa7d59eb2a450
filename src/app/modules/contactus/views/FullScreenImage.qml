import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// An image over the whole window: fitted into 95 % of its width and height on white at 80 %,
// loaded with the session's headers (sent only to the portal's own origin). A tap on the image
// or the close button closes it.
Popup {
    id: dialog
    objectName: "fullScreenImage"

    property url source
    property var headers: ({})

    function show(address: string) {
        source = address
        open()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    // Escape reaches the popup: it takes the keyboard focus while open.
    focus: true
    background: Item {}
    Overlay.modal: Item {}

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.95
            height: parent.height * 0.95
            color: Qt.rgba(1, 1, 1, 0.8)

            LoadableImage {
                objectName: "fullScreenPicture"
                anchors.fill: parent
                contain: true
                source: dialog.source
                headers: dialog.headers
            }
            MouseArea {
                anchors.fill: parent
                onClicked: dialog.close()
            }
        }

        Item {
            objectName: "fullScreenClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 20
            anchors.rightMargin: 20
            width: 40
            height: 40
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                source: "qrc:/assets/icons/ui/close_black.png"
                sourceSize.width: 48
                sourceSize.height: 48
            }
            AppClickArea {
                anchors.fill: parent
                Accessible.name: "Close"
                onActivated: dialog.close()
            }
        }
    }
}
