import QtQuick
import Qemi.Core
import Qemi.Meetings
// The page of "/meetingView": a frame of its own around the meeting view.
Rectangle {
    id: page
    objectName: "joinMeeting"

    required property MeetingController controller

    color: AppTheme.scaffoldBackgroundColor

    ExampleBrowser {
        anchors.fill: parent
        controller: page.controller
    }
}
