import QtQuick
import Qemi.Core
import Qemi.Widgets
// The toasts, stacked at the top right of the window.
Item {
    id: host

    z: 1000

    Column {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.rightMargin: 16
        width: Math.min(360, host.width - 32)
        spacing: 8

        Repeater {
            model: Toasts
            delegate: ToastCard {
                objectName: "toastCard"
                width: parent ? parent.width : 0
            }
        }
    }
}
