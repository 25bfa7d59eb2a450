import QtQuick
import Qemi.Core
import Qemi.Widgets
// A small button of the PDF reader's toolbar: a symbol or a short word, a name for screen
// readers, greyed while it can do nothing.
Rectangle {
    id: button

    property string label
    property string accessibleName: label
    property bool wide: false

    signal activated()

    width: wide ? labelText.implicitWidth + 20 : 34
    height: 34
    radius: 6
    color: area.pressed ? "#dde2ea" : area.containsMouse && enabled ? "#eef1f5" : "transparent"
    border.width: 1
    border.color: "#d5d9e0"
    opacity: enabled ? 1 : 0.4

    Text {
        id: labelText
        anchors.centerIn: parent
        text: button.label
        color: "#1c1b1f"
        font.family: AppTheme.fontFamily
        font.pixelSize: button.wide ? 13 : 18
    }

    AppClickArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        focusRing.radius: 6
        Accessible.name: button.accessibleName
        onActivated: button.activated()
    }
}
