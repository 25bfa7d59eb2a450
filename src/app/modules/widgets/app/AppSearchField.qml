import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// A single-line search field: white, outlined, a search icon before the text, and a hint.
TextField {
    id: field

    property color hintColor: "grey"
    property real hintSize: 16

    leftPadding: 20 + 26 + 10
    rightPadding: 15
    topPadding: 15
    bottomPadding: 15
    color: "black"
    font.family: AppTheme.fontFamily
    font.pixelSize: 16
    placeholderTextColor: field.hintColor
    selectByMouse: true
    Accessible.name: "Search"

    // A field that is not offered looks it: greyed, with no hover or focus mark.
    opacity: enabled ? 1 : 0.5
    Accessible.description: enabled ? "" : "Not available"

    background: Rectangle {
        color: field.enabled ? "white" : "#f2f2f2"
        radius: 4
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? AppColors.appPrimaryColor : "#8a8a8a"
        Image {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            source: "qrc:/assets/icons/ui/search_primary.png"
            sourceSize.width: 52
            sourceSize.height: 52
        }
    }
}
