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

    LandingNotice {
        visible: !page.controller || !page.controller.isLoading
    }

    AppLoadingWidget {
        anchors.centerIn: parent
        visible: !!page.controller && page.controller.isLoading
    }
}
