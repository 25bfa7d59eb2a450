import QtQuick
import Qemi.Core
import Qemi.Widgets
// The header's "Join Meeting" button, 190 × 46. Joining itself comes with the meeting page.
AppCustomButton {
    objectName: "joinMeetingButton"
    text: "Join Meeting"
    iconSource: "qrc:/assets/icons/join_meeting_header_bar.png"
    implicitWidth: 190
    implicitHeight: 46
    textSize: 15
}
