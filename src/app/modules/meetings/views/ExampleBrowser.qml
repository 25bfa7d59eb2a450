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
//
// Where the windowing system allows, the page runs in a process of its own (PageWindowHost, with
// MeetingPageWindow): its window covers the screen once the page has loaded and draws the
// watermark and the screen's controls itself; what the page does comes back to the controller.
// Until then the indicator and the controls show here.
Item {
    id: browser
    objectName: "exampleBrowser"

    required property MeetingController controller
    property bool scriptsReady: false
    readonly property bool ownProcess: host.ownProcess
    readonly property bool initialised: browser.ownProcess
                                        ? host.pageLoaded
                                        : loader.status === Loader.Ready && browser.scriptsReady
    // The web view when it runs here (null when the page has a process of its own).
    readonly property AppWebEngineView webView: loader.item as AppWebEngineView

    AppLoadingWidget {
        objectName: "meetingLoading"
        anchors.centerIn: parent
        visible: !browser.initialised
    }

    PageWindowHost {
        id: host
        objectName: "meetingPageHost"
        anchors.fill: parent
        setup: ({
            address: browser.controller.meetingAddress,
            googleMeet: browser.controller.isGoogleMeet,
            participant: browser.controller.participantName,
            email: Session.userEmail,
            userName: Session.userName,
            windowWidth: browser.Window.width,
            windowHeight: browser.Window.height,
            offer: browser.controller.cannotJoinHere
        })
        onConsoleMessage: (message) => browser.controller.pageConsoleMessage(message)
        onLoadFailed: (errorCode, errorText) => browser.controller.pageLoadFailed(errorCode,
                                                                                  errorText)
        onAction: (name) => browser.controller.pageAction(name)
        onPlatformError: (code, message) => errorDialog.show(code, message)
    }

    Loader {
        id: loader
        objectName: "meetingWebViewLoader"
        anchors.fill: parent
        active: !browser.ownProcess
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
        active: browser.initialised && !browser.ownProcess
        sourceComponent: Watermark { host: "meeting" }
    }

    MeetingOverlay {
        objectName: "meetingOverlay"
        // A page in a process of its own draws these itself once it shows.
        visible: !browser.ownProcess || !host.pageLoaded
        offer: browser.controller.cannotJoinHere
        onLeave: browser.controller.leaveMeeting()
        onOpenInBrowser: browser.controller.openInBrowser()
        onDismissOffer: browser.controller.dismissOpenInBrowser()
    }

    WebErrorDialog {
        id: errorDialog
    }

    Component.onCompleted: {
        // The page's process starts once the controller knows the student's name.
        if (browser.ownProcess) {
            browser.controller.setUpPage()
            host.page = "qrc:/Qemi/Meetings/views/MeetingPageWindow.qml"
        }
    }
    Component.onDestruction: browser.controller.viewClosed()
}
