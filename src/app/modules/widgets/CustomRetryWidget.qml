import QtQuick
import Qemi.Core
import Qemi.Widgets
// "Something went wrong." with a Retry button.
Column {
    id: root

    signal retry()

    spacing: 16

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Something went wrong."
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.titleMedium
    }
    CustomTextButton {
        anchors.horizontalCenter: parent.horizontalCenter
        onClicked: root.retry()
    }
}
