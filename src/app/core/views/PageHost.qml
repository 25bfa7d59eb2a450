import QtQuick
import Qemi

// Shows one route's page. A page that fails to build is replaced by the error placeholder with
// the error's text; the rest of the window stays usable.
Item {
    id: host

    property url pageUrl
    property string routeName
    property var routeKey
    property var arguments: ({})
    property string errorText: ""
    readonly property Item page: loader.item

    // Lets the page answer the back action; returns true when it did.
    function handleBack() {
        if (page && typeof page.backRequested === "function")
            return page.backRequested()
        return false
    }

    Loader {
        id: loader
        anchors.fill: parent
        onStatusChanged: {
            if (status === Loader.Error && host.errorText === "")
                host.errorText = "The page " + host.routeName + " could not be built."
        }
    }

    CustomErrorWidget {
        objectName: "pageError"
        anchors.fill: parent
        visible: host.errorText !== ""
        errorText: host.errorText
    }

    Component.onCompleted: {
        const component = Qt.createComponent(pageUrl)
        if (component.status === Component.Error) {
            errorText = component.errorString()
            return
        }
        loader.sourceComponent = component
    }
}
