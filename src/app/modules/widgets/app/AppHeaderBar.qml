import QtQuick
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
// The header: the headline, the search field (HeaderSearchField), the "Join Meeting" button and
// the avatar. One row when wider than 900 pixels; otherwise the parts wrap, centred, led by the
// menu button that opens the sections' drawer when menuButtonShown (a window too narrow for the
// sidebar).
Item {
    id: header

    readonly property bool wide: width > 900
    property string headline
    // The avatar slot shows the loading indicator until the profile has loaded.
    property bool avatarLoading: true
    property url avatarSource
    property real windowWidth: width
    // A join is on its way: the "Join Meeting" box shows the indicator.
    property bool joiningMeeting: false

    // The window has no room for the sidebar: the menu button opens the drawer instead.
    property bool menuButtonShown: false
    // The search field of the wrapped header: a quarter of the window, but room for a few words.
    readonly property real narrowSearchWidth: Math.max(180, windowWidth * 0.25)
    // What the search field searches with; without one it is drawn but not offered.
    property SearchController search

    signal joinMeetingRequested()
    signal menuRequested()

    implicitHeight: wide ? 120 : Math.max(120, narrow.implicitHeight + 24)

    RowLayout {
        objectName: "headerWide"
        visible: header.wide
        anchors.fill: parent
        anchors.topMargin: 12
        spacing: 0

        Text {
            objectName: "headline"
            Layout.fillWidth: true
            Layout.minimumWidth: 80
            text: header.headline
            elide: Text.ElideRight
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: 28
            font.bold: true
        }
        HeaderSearchField {
            objectName: "headerSearch"
            Layout.preferredWidth: header.windowWidth * 0.2
            search: header.search
        }
        Item { Layout.preferredWidth: 10 }
        JoinMeetingButton {
            joining: header.joiningMeeting
            onJoinRequested: header.joinMeetingRequested()
        }
        Item { Layout.preferredWidth: 10 }
        Item {
            objectName: "avatarSlot"
            Layout.preferredWidth: 60
            Layout.preferredHeight: 60
            AppLoadingWidget {
                objectName: "avatarLoading"
                anchors.centerIn: parent
                visible: header.avatarLoading
            }
            ProfileImageAvatar {
                objectName: "headerAvatar"
                anchors.fill: parent
                visible: !header.avatarLoading
                source: header.avatarSource
                activeFocusOnTab: true
                FocusRing { radius: width / 2 }
            }
        }
    }

    Flow {
        id: narrow
        objectName: "headerNarrow"
        visible: !header.wide
        y: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, narrowHeadline.implicitWidth + header.narrowSearchWidth
                                          + 190 + 60 + 3 * spacing
                                          + (menuButton.visible ? menuButton.width + spacing : 0))
        spacing: 10

        Rectangle {
            id: menuButton
            objectName: "menuButton"
            visible: header.menuButtonShown
            width: 46
            height: 46
            radius: 8
            color: menuArea.pressed ? Qt.darker(AppColors.appPrimaryColor, 1.2)
                                    : AppColors.appPrimaryColor
            Column {
                anchors.centerIn: parent
                spacing: 5
                Repeater {
                    model: 3
                    Rectangle {
                        width: 22
                        height: 2.5
                        radius: 1
                        color: "white"
                    }
                }
            }
            AppClickArea {
                id: menuArea
                anchors.fill: parent
                focusRing.radius: 8
                Accessible.name: "Menu"
                onActivated: header.menuRequested()
            }
        }

        Text {
            id: narrowHeadline
            width: Math.min(implicitWidth, header.width
                                           - (menuButton.visible ? menuButton.width + 10 : 0))
            height: 46
            verticalAlignment: Text.AlignVCenter
            text: header.headline
            elide: Text.ElideRight
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: 24
            font.bold: true
        }
        HeaderSearchField {
            objectName: "headerSearchNarrow"
            width: header.narrowSearchWidth
            search: header.search
        }
        JoinMeetingButton {
            joining: header.joiningMeeting
            onJoinRequested: header.joinMeetingRequested()
        }
        ProfileImageAvatar {
            objectName: "narrowAvatar"
            source: header.avatarSource
            width: 60
            height: 60
            activeFocusOnTab: true
            FocusRing { radius: width / 2 }
        }
    }
}
