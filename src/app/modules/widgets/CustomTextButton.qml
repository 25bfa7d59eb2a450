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
        radius: 20
        color: button.down ? Qt.darker(AppColors.appPrimaryColor, 1.2) : AppColors.appPrimaryColor
    }
}
