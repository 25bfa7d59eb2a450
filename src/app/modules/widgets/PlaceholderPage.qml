import QtQuick
import Qemi.Core
import Qemi.Widgets
// Shown for a route whose screen is not part of this build yet.
Rectangle {
    color: AppTheme.scaffoldBackgroundColor

    Column {
        anchors.centerIn: parent
        spacing: 12
        AppLoadingWidget { anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Navigator.currentRoute(0)
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleMedium
            color: AppColors.appPrimaryColor
        }
    }
}
