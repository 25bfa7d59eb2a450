import QtQuick
import QtQuick.Window
import Qemi.Core
import Qemi.Widgets
// The window of the sign-in page's own process: the portal's sign-in page (the setup's
// "address") filling a borderless window that the program's window holds where its sign-in page
// goes. The channel places and shows it; the page tells the channel when it has loaded or cannot
// show.
Window {
    id: window

    required property PageChannel channel
    readonly property var setup: window.channel.setup

    flags: Qt.FramelessWindowHint
    color: AppTheme.scaffoldBackgroundColor
    title: view.title !== "" ? view.title : "QEMI"

    AppWebEngineView {
        id: view
        objectName: "signInWebView"
        anchors.fill: parent
        url: window.setup.address ?? ""
        popupParent: window.channel.container
        onPlatformError: (code, message) => window.channel.pageFailed(code, message)
        onLoadingChanged: {
            if (!view.loading && view.loadProgress === 100)
                window.channel.pageLoaded()
        }
    }
}
