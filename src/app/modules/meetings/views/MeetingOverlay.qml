import QtQuick
import Qemi.Core
import Qemi.Widgets
// The meeting screen's own controls over the meeting page: the round close button 20 from the
// top and right, and, while offer is set, the bar at the bottom that offers the system browser
// ("Open in browser") and that the student can close. It fills its parent; only the controls
// take input, the rest reaches the page beneath.
Item {
    id: overlay

    property bool offer: false
    signal leave()
    signal openInBrowser()
    signal dismissOffer()

    anchors.fill: parent
    z: 2

    Rectangle {
        id: bar
        objectName: "openInBrowserBar"
        visible: overlay.offer
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 40,
                        message.implicitWidth + openButton.implicitWidth + 16 + 8 + 32 + 40)
        height: Math.max(message.height, openButton.height) + 24
        radius: 12
        color: "white"
        border.color: "#d8dce3"
        z: 2

        Text {
            id: message
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            width: bar.width - 40 - 16 - openButton.width - 8 - dismiss.width
            text: "This meeting could not be joined inside QEMI."
            wrapMode: Text.Wrap
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
        }
        AppCustomButton {
            id: openButton
            objectName: "openInBrowserButton"
            anchors.right: dismiss.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "Open in browser"
            height: 44
            onClicked: overlay.openInBrowser()
        }
        Rectangle {
            id: dismiss
            objectName: "dismissOpenInBrowser"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 16
            color: dismissArea.pressed ? "#e4e7ec" : "transparent"
            Image {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/close_black.png"
                width: 18
                height: 18
                sourceSize.width: 36
                sourceSize.height: 36
                opacity: 0.7
            }
            AppClickArea {
                id: dismissArea
                anchors.fill: parent
                Accessible.name: "Close"
                onActivated: overlay.dismissOffer()
            }
        }
    }

    Rectangle {
        id: closeButton
        objectName: "closeMeetingButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 20
        anchors.rightMargin: 20
        width: 56
        height: 56
        radius: 28
        color: closeArea.pressed ? Qt.darker(AppColors.appRedColor, 1.15) : AppColors.appRedColor
        z: 3

        Image {
            anchors.centerIn: parent
            source: "qrc:/assets/icons/ui/close_white.png"
            width: 24
            height: 24
            sourceSize.width: 48
            sourceSize.height: 48
        }
        AppClickArea {
            id: closeArea
            anchors.fill: parent
            Accessible.name: "Leave meeting"
            onActivated: overlay.leave()
        }
    }
}
