import QtQuick
import QtQuick.Window
import QtWebEngine
import Qemi.Core
import Qemi.Widgets
import Qemi.Meetings
// The window of the meeting page's own process: the meeting page filling a borderless window
// that the program's window holds where its meeting screen is, with the watermark and the
// screen's controls over it (the program's window cannot draw over this one). The setup names
// the address, the page scripts' values, the watermark's texts and the program window's size,
// and whether the system browser is offered. The page's console messages, failed loads and the
// controls pressed go back to the program's window, whose controller decides.
Window {
    id: window

    required property PageChannel channel
    readonly property var setup: window.channel.setup
    property bool started: false

    function start() {
        if (window.started || !window.setup.address)
            return
        window.started = true
        if (!MeetingPageSetup.installScripts(view, window.channel.setup)) {
            window.channel.pageFailed("page_scripts_unavailable",
                                      "The meeting page's scripts could not be registered.")
            return
        }
        view.url = window.setup.address
    }

    flags: Qt.FramelessWindowHint
    color: "white"
    title: view.title !== "" ? view.title : "QEMI"

    AppWebEngineView {
        id: view
        objectName: "meetingWebView"
        anchors.fill: parent
        allowPopups: false
        permissionsOfShownPage: true
        popupParent: window.channel.container
        onPlatformError: (code, message) => window.channel.pageFailed(code, message)
        onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => {
            window.channel.consoleMessage(message)
        }
        onLoadingChanged: (loadingInfo) => {
            if (loadingInfo.status === WebEngineView.LoadFailedStatus)
                window.channel.loadFailed(loadingInfo.errorCode, loadingInfo.errorString)
            // Shown once the first page has loaded, or the engine's page for one that did not.
            if (loadingInfo.status !== WebEngineView.LoadStartedStatus)
                window.channel.pageLoaded()
        }
    }

    Watermark {
        host: "meeting"
        windowWidth: Number(window.setup.windowWidth ?? 0)
        windowHeight: Number(window.setup.windowHeight ?? 0)
        email: window.setup.email ?? ""
        userName: window.setup.userName ?? ""
    }

    MeetingOverlay {
        offer: window.setup.offer === "true"
        onLeave: window.channel.action("leave")
        onOpenInBrowser: window.channel.action("openInBrowser")
        onDismissOffer: window.channel.action("dismissOffer")
    }

    Connections {
        target: window.channel
        function onSetupChanged() { window.start() }
    }
}
