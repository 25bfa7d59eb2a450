import QtQuick
import QtQuick.Controls
import Qemi.Core
// Shows one route's page, built with the route's controller as its required property
// "controller". A page that fails to build, or whose controller is not registered, is replaced
// by the error placeholder with the error's text; the rest of the window stays usable.
Item {
    id: host
    objectName: "pageHost"

    property url pageUrl
    property string routeName
    property var routeKey
    property var arguments: ({})
    property string errorText: ""
    // The page built for the route (any page type).
    property var page: null

    // Lets the page answer the back action; returns true when it did.
    function handleBack() {
        const current = host.page
        if (current && typeof current.backRequested === "function")
            return current.backRequested()
        return false
    }

    CustomErrorWidget {
        objectName: "pageError"
        anchors.fill: parent
        visible: host.errorText !== ""
        errorText: host.errorText
    }

    // Builds the page; at the start and again when an unloaded host is shown once more.
    function build() {
        const resolved = Navigator.pageController(routeKey)
        if (resolved.error !== "") {
            errorText = "The page " + routeName + " could not be built: " + resolved.error
            return
        }
        const component = Qt.createComponent(pageUrl)
        if (component.status === Component.Error) {
            errorText = component.errorString()
            return
        }
        const properties = resolved.controller ? { controller: resolved.controller } : {}
        const built = component.createObject(host, properties)
        if (!built) {
            errorText = "The page " + routeName + " could not be built."
            return
        }
        built.anchors.fill = host
        page = built
    }

    // The same route was opened again above this page: its items go (once it is out of sight),
    // so a student who keeps opening sections does not keep every page they ever saw. The route
    // and its controllers stay; the page is built again should it be shown again.
    property bool unloadWhenHidden: false
    function unload() {
        unloadWhenHidden = true
        if (StackView.status === StackView.Inactive)
            dropPage()
    }
    function dropPage() {
        unloadWhenHidden = false
        if (page) {
            page.destroy()
            page = null
        }
    }
    StackView.onDeactivated: if (unloadWhenHidden) dropPage()
    StackView.onActivating: {
        unloadWhenHidden = false
        if (!page && errorText === "")
            build()
    }

    Component.onCompleted: build()
}
