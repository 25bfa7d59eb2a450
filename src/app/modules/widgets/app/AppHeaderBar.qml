import QtQuick
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
// The header: the headline, the search field, the "Join Meeting" button and the avatar. One row
// when wider than 900 pixels; otherwise the parts wrap, centred.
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

    signal joinMeetingRequested()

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
        AppSearchField {
            Layout.preferredWidth: header.windowWidth * 0.2
            placeholderText: "Search anything..."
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
        width: Math.min(parent.width, narrowHeadline.implicitWidth + header.windowWidth * 0.25
                                          + 190 + 60 + 3 * spacing)
        spacing: 10

        Text {
            id: narrowHeadline
            width: Math.min(implicitWidth, header.width)
            height: 46
            verticalAlignment: Text.AlignVCenter
            text: header.headline
            elide: Text.ElideRight
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: 24
            font.bold: true
        }
        AppSearchField {
            width: header.windowWidth * 0.25
            placeholderText: "Search anything..."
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
