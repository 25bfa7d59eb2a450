import QtQuick
import Qemi.Core
// A plain page with the error text centred.
Rectangle {
    property string errorText: ""

    color: AppTheme.scaffoldBackgroundColor

    Text {
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: parent.errorText
        textFormat: Text.PlainText
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.headlineSmall
        color: "#1c1b1f"
    }
}
