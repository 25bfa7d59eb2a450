import QtQuick
import QtQuick.Window
import Qemi.Core
import Qemi.Widgets
import Qemi.Documents
// The window of the course-notes document's own process: the document in the online office
// viewer filling a borderless window that the program's window holds where its viewer panel is,
// with the watermark over it (the program's window cannot draw over this one). The setup names
// the address, the document type (for the viewer's page scripts), the watermark's texts and the
// program window's size. A view whose scripts cannot be registered, or whose page process fails,
// is reported to the program's window, which shows the "Error" dialog.
Window {
    id: window

    required property PageChannel channel
    readonly property var setup: window.channel.setup
    property bool started: false

    function start() {
        if (window.started || !window.setup.address)
            return
        window.started = true
        if (!DocumentPageSetup.registerScripts(view, window.setup.documentType ?? "")) {
            window.channel.pageFailed("web_view_failed",
                                      "The viewer's page scripts could not be set up.")
            return
        }
        view.url = window.setup.address
    }

    flags: Qt.FramelessWindowHint
    color: "white"
    title: view.title !== "" ? view.title : "QEMI"

    AppWebEngineView {
        id: view
        objectName: "documentWebView"
        anchors.fill: parent
        allowPopups: true
        popupParent: window.channel.container
        onPlatformError: (code, message) => window.channel.pageFailed(code, message)
        onLoadingChanged: {
            if (!view.loading)
                window.channel.pageLoaded()
        }
    }

    Watermark {
        host: "notes"
        windowWidth: Number(window.setup.windowWidth ?? 0)
        windowHeight: Number(window.setup.windowHeight ?? 0)
        email: window.setup.email ?? ""
        userName: window.setup.userName ?? ""
    }

    Connections {
        target: window.channel
        function onSetupChanged() { window.start() }
    }
}
