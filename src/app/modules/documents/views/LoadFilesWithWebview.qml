import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Documents
// The page of "/loadCourseNotes": the chosen course-notes document in a web view through the
// online office-document viewer, under the top bar and the watermark. The web view is made one
// turn after the page (the activity indicator shows meanwhile), with the viewer's scripts
// registered before its address loads; it goes with the page, also while still starting. A web
// view that cannot be set up, or whose page process fails, raises the "Error" dialog and the
// indicator stays.
//
// Where the windowing system allows, the viewer runs in a process of its own (PageWindowHost, with
// DocumentPageWindow), whose window fills the panel under the top bar once the document has
// loaded and draws the watermark itself; the indicator shows here until then.
Rectangle {
    id: page
    objectName: "loadFilesWithWebview"

    required property CourseNotesController controller
    property AppWebEngineView webView: null
    readonly property bool ownProcess: host.ownProcess
    readonly property bool initialised: page.ownProcess ? host.pageLoaded : page.webView !== null

    function initPlatformState() {
        if (!page.controller.hasSelectedDocument) {
            errorDialog.show("no_document", "No document was chosen.")
            return
        }
        if (page.ownProcess) {
            host.page = "qrc:/Qemi/Documents/views/DocumentPageWindow.qml"
            return
        }
        const view = viewComponent.createObject(holder) as AppWebEngineView
        if (!view) {
            errorDialog.show("web_view_failed", viewComponent.errorString())
            return
        }
        if (!page.controller.registerViewerScripts(view)) {
            view.destroy()
            errorDialog.show("web_view_failed", "The viewer's page scripts could not be set up.")
            return
        }
        view.url = page.controller.viewerAddress()
        page.webView = view
    }

    color: "white"

    ViewerTopBar {
        id: bar
        width: parent.width
        z: 2
    }

    Rectangle {
        objectName: "viewerPanel"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: "white"
        clip: true

        Item {
            id: holder
            objectName: "viewerHolder"
            anchors.fill: parent
        }

        PageWindowHost {
            id: host
            objectName: "documentPageHost"
            anchors.fill: parent
            setup: ({
                address: page.controller.hasSelectedDocument
                         ? String(page.controller.viewerAddress()) : "",
                documentType: page.controller.selectedType,
                email: Session.userEmail,
                userName: Session.userName,
                windowWidth: page.Window.width,
                windowHeight: page.Window.height
            })
            onPlatformError: (code, message) => errorDialog.show(code, message)
        }

        AppLoadingWidget {
            objectName: "viewerLoading"
            anchors.centerIn: parent
            visible: !page.initialised
        }

        Watermark {
            host: "notes"
            visible: page.initialised && !page.ownProcess
        }
    }

    Component {
        id: viewComponent
        AppWebEngineView {
            objectName: "documentWebView"
            anchors.fill: parent
            allowPopups: true
            onPlatformError: (code, message) => errorDialog.show(code, message)
        }
    }

    WebErrorDialog {
        id: errorDialog
    }

    Timer {
        id: start
        interval: 0
        running: true
        onTriggered: page.initPlatformState()
    }

    Component.onDestruction: {
        if (page.webView)
            page.webView.destroy()
    }
}
