import QtQuick
import Qemi.Core
import Qemi.Widgets
// A section whose page is not part of this build yet: its heading and a short line.
Item {
    Column {
        anchors.centerIn: parent
        spacing: 10
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Navigator.currentRoute(1) === "/profileSubView" ? "Profile Details"
                                                                  : "Coming soon"
            color: AppColors.appPrimaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleLarge
            font.weight: Font.Medium
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "This section will be available in a later update."
            color: "#6b7280"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodyMedium
        }
    }
}
