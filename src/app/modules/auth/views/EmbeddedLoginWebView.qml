import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Auth
// The portal's sign-in page inside the window. Where the windowing system allows, the page runs in
// a process of its own whose window sits in the card (PageWindowHost), so the web engine never
// runs in the program's process; elsewhere the web view is created here, after the first frame
// (the engine's first view takes a while). Until the page's window or view exists the activity
// indicator shows. Afterwards a transparent, flat card holds the indicator with the page above
// it, so the indicator shows until the page has painted; once the first page has finished
// loading it goes (a page without a background of its own would show it through). A page that
// cannot be set up raises the "Error" dialog and the indicator stays. Everything is disposed of
// with the component, even while still starting.
Item {
    id: root

    property url address
    readonly property bool ownProcess: host.ownProcess
    readonly property bool initialised: root.ownProcess ? host.ready
                                                        : loader.status === Loader.Ready
    // The web view when it runs here (null when the page has a process of its own).
    readonly property var webView: loader.item
    property bool failed: false
    // The first page has finished loading (and so painted).
    property bool pageLoaded: host.pageLoaded

    function fail(code, message) {
        root.failed = true
        errorDialog.show(code, message)
    }

    AppLoadingWidget {
        objectName: "signInStarting"
        anchors.centerIn: parent
        visible: !root.initialised
    }

    Column {
        anchors.fill: parent
        visible: root.initialised

        Rectangle {
            id: card
            objectName: "signInCard"
            width: parent.width
            height: parent.height
            color: "transparent"
            clip: true

            AppLoadingWidget {
                objectName: "signInPageLoading"
                anchors.centerIn: parent
                visible: !root.pageLoaded || root.failed
            }

            PageWindowHost {
                id: host
                objectName: "signInPageHost"
                anchors.fill: parent
                page: "qrc:/Qemi/Auth/views/SignInPageWindow.qml"
                setup: ({ address: String(root.address) })
                onPlatformError: (code, message) => root.fail(code, message)
            }

            Loader {
                id: loader
                objectName: "signInWebViewLoader"
                anchors.fill: parent
                active: !root.ownProcess
                asynchronous: true
                visible: !root.failed
                source: "qrc:/Qemi/Widgets/web/AppWebEngineView.qml"
                onStatusChanged: {
                    if (status === Loader.Error) {
                        const component = Qt.createComponent(source)
                        root.fail("web_view_unavailable", component.errorString().trim())
                    }
                }
                onLoaded: {
                    item.objectName = "signInWebView"
                    item.url = root.address
                }
            }
        }
    }

    Connections {
        target: loader.item
        ignoreUnknownSignals: true
        function onPlatformError(code, message) { root.fail(code, message) }
        function onLoadingChanged() {
            const view = root.webView
            if (view && !view.loading && view.loadProgress === 100)
                root.pageLoaded = true
        }
    }

    WebErrorDialog {
        id: errorDialog
    }
}
