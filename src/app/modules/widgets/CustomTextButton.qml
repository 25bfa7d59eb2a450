import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// A text button labelled "Retry".
Button {
    id: button

    flat: true
    text: "Retry"
    contentItem: Text {
        text: button.text
        color: "white"
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSize16
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        FocusRing { shown: button.visualFocus }
        radius: 20
        color: button.down ? Qt.darker(AppColors.appPrimaryColor, 1.2) : AppColors.appPrimaryColor
    }
    // Read by a screen reader by its label, whenever the reader starts.
    Accessible.name: button.text
    // Enter and Return press the button as Space does; the focus mark shows keyboard focus.
    Keys.onReturnPressed: (event) => { event.accepted = true; button.clicked(); }
    Keys.onEnterPressed: (event) => { event.accepted = true; button.clicked(); }
}
