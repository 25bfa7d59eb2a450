import QtQuick
import QtQuick.Window
import QtWebEngine
import Qemi.Core
import Qemi.Widgets
// A window that a web page opened (an account chooser, for example): its own web view on the
// same profile and settings, above the program's window. It closes when the page calls
// window.close() and is destroyed when closed or when the view that opened it goes away.
Window {
    id: popup

    readonly property alias webView: view

    objectName: "webPopupWindow"
    width: 500
    height: 640
    minimumWidth: 320
    minimumHeight: 320
    title: view.title !== "" ? view.title : "QEMI"
    color: "white"

    onClosing: popup.destroy()

    WebEngineView {
        id: view
        anchors.fill: parent
        profile: WebProfile.profile
        settings.javascriptCanOpenWindows: true
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        onWindowCloseRequested: popup.close()
        onCertificateError: (error) => WebProfile.reviewCertificate(error)
        onNewWindowRequested: (request) => {
            const next = Qt.createComponent("WebPopupWindow.qml").createObject(popup,
                                                { transientParent: popup })
            request.openIn(next.webView)
            next.show()
        }
        onFeaturePermissionRequested: (origin, feature) => permissions.ask(origin, feature)
    }

    WebPermissionDialog {
        id: permissions
        webView: view
    }
}
