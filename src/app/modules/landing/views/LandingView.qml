import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Landing
// The first screen: a short text until the landing controller is ready, then the activity
// indicator until the route is replaced.
Rectangle {
    id: page

    required property LandingController controller

    color: AppTheme.scaffoldBackgroundColor

    Text {
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: !page.controller || !page.controller.isLoading
        text: "Please wait while we check for Authorization session!"
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.titleMedium
    }

    AppLoadingWidget {
        anchors.centerIn: parent
        visible: !!page.controller && page.controller.isLoading
    }
}
