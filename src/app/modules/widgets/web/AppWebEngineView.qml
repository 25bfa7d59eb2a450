import QtQuick
import QtWebEngine
import Qemi.Core
import Qemi.Widgets
// The program's web view: the program's web profile (persistent sign-in state, qemi: links to
// the link stream), a transparent background so that what lies below shows until the page has
// painted, pop-up windows as windows of the program (above its window, on the same profile and
// settings) when allowPopups is set, and permission requests asked through WebPermissionDialog;
// certificates the engine does not trust are reviewed by the web profile. Local files reach
// neither other files nor the network. A page process that ends abnormally is reported as
// platformError(code, message).
WebEngineView {
    id: view

    property bool allowPopups: true
    // When set, only the shown page's own origin may put permission requests to the student, and
    // only over https; otherwise the program's policy decides.
    property bool permissionsOfShownPage: false
    // The window its pop-ups stay above: by default the view's own; a view whose window sits
    // inside another program's window names that one.
    property var popupParent: view.Window.window
    signal platformError(string code, string message)

    function terminationCode(status) {
        switch (status) {
        case WebEngineView.CrashedTerminationStatus: return "render_process_crashed"
        case WebEngineView.KilledTerminationStatus: return "render_process_killed"
        }
        return "render_process_failed"
    }

    profile: WebProfile.profile
    backgroundColor: "transparent"
    settings.javascriptCanOpenWindows: view.allowPopups
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false

    onNewWindowRequested: (request) => {
        if (!view.allowPopups)
            return // not opened: the page's window.open() gets nothing
        const popup = popupComponent.createObject(view, { transientParent: view.popupParent })
        const geometry = request.requestedGeometry
        if (geometry.width > 0 && geometry.height > 0) {
            popup.width = geometry.width
            popup.height = geometry.height
        }
        request.openIn(popup.webView)
        popup.show()
    }

    onFeaturePermissionRequested: (origin, feature) => permissions.ask(origin, feature)

    // Accepted only when the chain verifies against the CAs the program trusts.
    onCertificateError: (error) => WebProfile.reviewCertificate(error)

    onRenderProcessTerminated: (status, exitCode) => {
        if (status === WebEngineView.NormalTerminationStatus)
            return
        view.platformError(view.terminationCode(status),
                           "The web page's process ended (exit code " + exitCode + ").")
    }

    WebPermissionDialog {
        id: permissions
        webView: view
        shownPage: view.permissionsOfShownPage ? view.url : ""
    }

    Component {
        id: popupComponent
        WebPopupWindow {}
    }
}
