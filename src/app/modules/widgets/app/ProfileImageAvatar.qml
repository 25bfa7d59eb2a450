import QtQuick
import Qemi.Core
import Qemi.Widgets
// The student's picture in a circle with a 2-pixel primary border: the newly picked picture, the
// placeholder while the portal has none, or the portal's picture. The picture comes through the
// shared image cache, so every avatar of the same address shares one fetch.
Item {
    id: avatar

    property real padding: 0
    // The picture to show (the owner passes the profile's avatar).
    property url source

    implicitWidth: 60
    implicitHeight: 60

    Accessible.role: Accessible.Graphic
    Accessible.name: "Profile picture"
    Accessible.focusable: activeFocusOnTab

    NetworkImage {
        objectName: "avatarPicture"
        anchors.fill: parent
        anchors.margins: 2 + avatar.padding
        source: avatar.source
        round: true
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: AppColors.appPrimaryColor
        antialiasing: true
    }
}
