import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
import Qemi.Profile
import Qemi.Home
// Buy Books: a title bar and an empty body. No route opens it.
Page {
    header: ToolBar {
        Label {
            anchors.centerIn: parent
            text: "Buy Books"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleLarge
        }
    }
}
