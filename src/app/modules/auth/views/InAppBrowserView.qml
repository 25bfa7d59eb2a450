import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Auth
// The waiting page: the activity indicator and a line asking the student to finish signing in in
// the other window.
Rectangle {
    id: page

    required property AuthController controller

    color: AppTheme.scaffoldBackgroundColor

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 20

        AppLoadingWidget {
            anchors.horizontalCenter: parent.horizontalCenter
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Please continue your login process on other window"
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
    }
}
