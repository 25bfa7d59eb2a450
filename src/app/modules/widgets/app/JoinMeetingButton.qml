import QtQuick
import Qemi.Core
import Qemi.Widgets
// The header's "Join Meeting" box, 190 × 46: the activity indicator while a join is on its way,
// otherwise the button (its icon and "Join Meeting" in white on the program's red), which asks
// to join.
Item {
    id: box
    objectName: "joinMeetingBox"

    property bool joining: false

    signal joinRequested()

    implicitWidth: 190
    implicitHeight: 46

    AppLoadingWidget {
        objectName: "joiningMeeting"
        anchors.centerIn: parent
        visible: box.joining
    }

    AppCustomButton {
        objectName: "joinMeetingButton"
        anchors.fill: parent
        visible: !box.joining
        text: "Join Meeting"
        iconSource: "qrc:/assets/icons/join_meeting_header_bar.png"
        backgroundColor: AppColors.appRedColor
        textColor: "white"
        textSize: 16
        textWeight: Font.Normal
        onClicked: box.joinRequested()
    }
}
