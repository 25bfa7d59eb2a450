import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
import Qemi.Profile
import Qemi.Meetings
import Qemi.Home
// The home frame: the sidebar, and beside it the header above the nested navigator (id 1) in
// which every section opens. The same sidebar serves as the slide-in drawer, closed on
// CloseDrawer. Below 700 pixels there is no room for the sidebar beside the sections: it goes,
// and the header's menu button opens the drawer (which keeps the Videos entry's tree of courses
// and lectures, which no rail of icons could show). The back action asks whether to exit.
Item {
    id: frame
    objectName: "homeView"

    required property HomeController controller
    readonly property bool compact: frame.width < 700

    onCompactChanged: if (!compact && drawer.opened) drawer.close()

    function backRequested() {
        Utils.showExitAppDialog()
        return true
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SidebarWidget {
            objectName: "sidebar"
            home: frame.controller
            visible: !frame.compact
            Layout.preferredWidth: frame.width * 0.22
            Layout.fillHeight: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: frame.compact ? 16 : 12
            Layout.rightMargin: frame.compact ? 16 : 20
            spacing: 0

            AppHeaderBar {
                objectName: "appHeaderBar"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                windowWidth: frame.width
                search: frame.controller.search
                headline: frame.controller.appTileHeadline
                avatarLoading: frame.controller.showAvatarLoading
                avatarSource: frame.controller.profile.avatarSource
                joiningMeeting: frame.controller.meeting.isJoiningMeeting
                onJoinMeetingRequested: frame.controller.meeting.joinMeeting()
                menuButtonShown: frame.compact
                onMenuRequested: drawer.open()
            }

            NavigatorView {
                objectName: "homeNavigator"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: 8
                navigatorId: 1
                clip: true
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "homeDrawer"
        width: frame.compact ? Math.min(300, frame.width * 0.8) : frame.width * 0.22
        height: frame.height
        SidebarWidget {
            objectName: "drawerSidebar"
            anchors.fill: parent
            home: frame.controller
        }
    }

    Connections {
        target: MainAppEventBus
        function onDelivered(kind) {
            if (kind === AppEvent.CloseDrawer && drawer.visible)
                drawer.close()
        }
    }

    AppConfirmDialog {
        id: logoutDialog
        objectName: "logoutDialog"
        title: "Logout?"
        message: "Are you sure you want to logout?"
        confirmText: "Logout"
        onConfirmed: frame.controller.logOut()
    }

    Connections {
        target: frame.controller
        function onLogoutDialogRequested() { logoutDialog.open() }
    }

    Component.onCompleted: controller.attachFrame()
    Component.onDestruction: controller.detachFrame()
}
