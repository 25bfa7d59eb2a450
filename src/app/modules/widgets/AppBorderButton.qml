import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// The bordered "Download" button of table rows.
Button {
    id: button

    text: "Download"
    flat: true
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8

    contentItem: Text {
        text: button.text
        color: AppColors.purple
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        FocusRing { shown: button.visualFocus }
        radius: 8
        color: "white"
        border.color: AppColors.purple
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: AppColors.purple
            opacity: button.down ? 0.10 : 0
        }
    }
    // Read by a screen reader by its label, whenever the reader starts.
    Accessible.name: button.text
    // Enter and Return press the button as Space does; the focus mark shows keyboard focus.
    Keys.onReturnPressed: (event) => { event.accepted = true; button.clicked(); }
    Keys.onEnterPressed: (event) => { event.accepted = true; button.clicked(); }
}
