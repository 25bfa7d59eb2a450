import QtQuick
import QtWebEngine
import Qemi.Core
import Qemi.Widgets
import Qemi.Meetings
// The meeting view: the indicator until the web view is set up, then the meeting page filling
// the screen (page scripts fill in the name and press the join controls; pop-ups are refused;
// only the page shown, over https, may ask for the camera and microphone, wherever the link led)
// with the watermark over it, and a round close button 20 from the top and right. A page that
// shows no join controls in time, or does not load, offers the system browser in a bar that the
// student can close and that goes when the join controls show after all. Leaving disposes of the
// web view, which ends the meeting.
Item {
    id: browser
    objectName: "exampleBrowser"

    required property MeetingController controller
    property bool scriptsReady: false
    readonly property bool initialised: loader.status === Loader.Ready && browser.scriptsReady
    readonly property AppWebEngineView webView: loader.item as AppWebEngineView

    AppLoadingWidget {
        objectName: "meetingLoading"
        anchors.centerIn: parent
        visible: !browser.initialised
    }

    Loader {
        id: loader
        objectName: "meetingWebViewLoader"
        anchors.fill: parent
        asynchronous: true
        visible: browser.initialised
        source: "qrc:/Qemi/Widgets/web/AppWebEngineView.qml"
        onStatusChanged: {
            if (status === Loader.Error)
                errorDialog.show("web_view_unavailable", "The meeting page could not be shown.")
        }
        onLoaded: {
            const view = browser.webView
            view.objectName = "meetingWebView"
            view.allowPopups = false
            view.permissionsOfShownPage = true
            if (!browser.controller.setUpView(view)) {
                errorDialog.show("page_scripts_unavailable",
                                 "The meeting page's scripts could not be registered.")
                return
            }
            browser.scriptsReady = true
            view.url = browser.controller.meetingAddress
        }
    }

    Connections {
        target: browser.webView
        function onJavaScriptConsoleMessage(level, message, lineNumber, sourceID) {
            browser.controller.pageConsoleMessage(message)
        }
        function onLoadingChanged(loadingInfo) {
            if (loadingInfo.status === WebEngineView.LoadFailedStatus)
                browser.controller.pageLoadFailed(loadingInfo.errorCode, loadingInfo.errorString)
        }
        function onPlatformError(code, message) { errorDialog.show(code, message) }
    }

    Loader {
        objectName: "meetingWatermark"
        anchors.fill: parent
        active: browser.initialised
        sourceComponent: Watermark { host: "meeting" }
    }

    Rectangle {
        id: bar
        objectName: "openInBrowserBar"
        visible: browser.controller.cannotJoinHere
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 40,
                        message.implicitWidth + openButton.implicitWidth + 16 + 8 + 32 + 40)
        height: Math.max(message.height, openButton.height) + 24
        radius: 12
        color: "white"
        border.color: "#d8dce3"
        z: 2

        Text {
            id: message
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            width: bar.width - 40 - 16 - openButton.width - 8 - dismiss.width
            text: "This meeting could not be joined inside QEMI."
            wrapMode: Text.Wrap
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
        }
        AppCustomButton {
            id: openButton
            objectName: "openInBrowserButton"
            anchors.right: dismiss.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "Open in browser"
            height: 44
            onClicked: browser.controller.openInBrowser()
        }
        Rectangle {
            id: dismiss
            objectName: "dismissOpenInBrowser"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 16
            color: dismissArea.pressed ? "#e4e7ec" : "transparent"
            Image {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/close_black.png"
                width: 18
                height: 18
                sourceSize.width: 36
                sourceSize.height: 36
                opacity: 0.7
            }
            AppClickArea {
                id: dismissArea
                anchors.fill: parent
                Accessible.name: "Close"
                onActivated: browser.controller.dismissOpenInBrowser()
            }
        }
    }

    Rectangle {
        id: closeButton
        objectName: "closeMeetingButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 20
        anchors.rightMargin: 20
        width: 56
        height: 56
        radius: 28
        color: closeArea.pressed ? Qt.darker(AppColors.appRedColor, 1.15) : AppColors.appRedColor
        z: 3

        Image {
            anchors.centerIn: parent
            source: "qrc:/assets/icons/ui/close_white.png"
            width: 24
            height: 24
            sourceSize.width: 48
            sourceSize.height: 48
        }
        AppClickArea {
            id: closeArea
            anchors.fill: parent
            Accessible.name: "Leave meeting"
            onActivated: browser.controller.leaveMeeting()
        }
    }

    WebErrorDialog {
        id: errorDialog
    }

    Component.onDestruction: browser.controller.viewClosed()
}
