import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// A flat tab button, full width and 44 high: primary background and white label when selected,
// white background and primary label otherwise.
Button {
    id: button

    property bool selected: false

    flat: true
    implicitHeight: 44

    background: Rectangle {
        FocusRing { shown: button.visualFocus }
        radius: 8
        color: button.selected ? AppColors.appPrimaryColor : "white"
    }
    contentItem: Text {
        text: button.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: button.selected ? "white" : AppColors.appPrimaryColor
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodyMedium
    }
    // Read by a screen reader by its label, whenever the reader starts.
    Accessible.name: button.text
    // Enter and Return press the button as Space does; the focus mark shows keyboard focus.
    Keys.onReturnPressed: (event) => { event.accepted = true; button.clicked(); }
    Keys.onEnterPressed: (event) => { event.accepted = true; button.clicked(); }
}
