import QtQuick
import Qemi.Core
import Qemi.Widgets
// The white rounded box of a file or picture picker. Wide: the upload picture above "Choose
// File"; narrow: a lower box with the picture and "  Browse/Choose Photos" in a row. The hand
// pointer shows over it; a tap raises clicked().
Rectangle {
    id: box

    property bool wide: true

    signal clicked()

    implicitHeight: wide ? 130 : 60
    radius: 10
    color: "white"

    Column {
        visible: box.wide
        anchors.centerIn: parent
        spacing: 8
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/icons/upload.png"
            width: 48
            height: 48
            sourceSize.width: 96
            sourceSize.height: 96
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Choose File"
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
        }
    }

    Row {
        visible: !box.wide
        anchors.centerIn: parent
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/assets/icons/upload.png"
            width: 28
            height: 28
            sourceSize.width: 96
            sourceSize.height: 96
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "  Browse/Choose Photos"
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
        }
    }

    AppClickArea {
        anchors.fill: parent
        focusRing.radius: 10
        Accessible.name: box.wide ? "Choose File" : "Browse/Choose Photos"
        onActivated: box.clicked()
    }
}
