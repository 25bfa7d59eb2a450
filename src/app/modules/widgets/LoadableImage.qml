import QtQuick
import Qemi.Core
import Qemi.Widgets
// An image from the network, loaded with request headers through the shared cache. Covers its
// box (or fits inside it with contain), fades in over 1 second, shows the activity indicator
// while a download of known size runs, and "Error while loading Image" when loading fails.
Item {
    id: root

    property url source
    property var headers: ({})
    property bool contain: false
    readonly property int status: image.status

    clip: true

    NetworkImage {
        id: image
        objectName: root.objectName + "Image"
        anchors.fill: parent
        source: root.source
        headers: root.headers
        contain: root.contain
        opacity: status === NetworkImage.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 1000 } }
    }

    AppLoadingWidget {
        anchors.centerIn: parent
        visible: image.status === NetworkImage.Loading && image.bytesTotal > 0
    }

    Text {
        anchors.centerIn: parent
        visible: image.status === NetworkImage.Error
        text: "Error while loading Image"
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodySmall
    }
}
