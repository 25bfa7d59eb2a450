import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Auth
// The portal's sign-in page inside the window. The web view is created after the first frame
// (the engine's first view takes a while); until then the activity indicator shows. Afterwards a
// transparent, flat card holds the indicator with the web view above it, so the indicator shows
// until the page has painted; once the first page has finished loading it goes (a page without a
// background of its own would show it through). A web view that cannot be set up raises the
// "Error" dialog and the indicator stays. Everything is disposed of with the component, even
// while still starting.
Item {
    id: root

    property url address
    readonly property bool initialised: loader.status === Loader.Ready
    readonly property var webView: loader.item
    property bool failed: false
    // The first page has finished loading (and so painted).
    property bool pageLoaded: false

    function fail(code, message) {
        root.failed = true
        errorDialog.show(code, message)
    }

    AppLoadingWidget {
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

            Loader {
                id: loader
                objectName: "signInWebViewLoader"
                anchors.fill: parent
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
