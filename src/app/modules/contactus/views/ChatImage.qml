import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.ContactUs
// An image attachment in its box: a placeholder until the picture has loaded, then the picture
// fading in over 200 ms (aligned right or left in the box); an error icon when it cannot be
// loaded. Tapping it opens it full screen; the download button lies 40 up and 10 in from the
// bottom-right corner.
Item {
    id: root
    objectName: "chatImage"

    property url source
    property bool alignRight: false
    property bool downloading: false
    signal opened()
    signal downloadRequested()

    Image {
        objectName: "chatImagePlaceholder"
        anchors.centerIn: parent
        width: 64
        height: 64
        visible: image.status === NetworkImage.Loading || image.status === NetworkImage.Null
        source: "qrc:/assets/images/gallery_icon.png"
        sourceSize.width: 128
        sourceSize.height: 128
        fillMode: Image.PreserveAspectFit
        opacity: 0.5
    }

    Image {
        objectName: "chatImageError"
        anchors.centerIn: parent
        width: 40
        height: 40
        visible: image.status === NetworkImage.Error
        source: "qrc:/assets/icons/ui/error_grey.png"
        sourceSize.width: 80
        sourceSize.height: 80
    }

    NetworkImage {
        id: image
        objectName: "chatImagePicture"
        anchors.fill: parent
        source: root.source
        contain: true
        horizontalAlignment: root.alignRight ? Qt.AlignRight : Qt.AlignLeft
        opacity: status === NetworkImage.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    AppClickArea {
        anchors.fill: parent
        Accessible.name: "Open picture"
        onActivated: root.opened()
    }

    DownloadButton {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        downloading: root.downloading
        fileName: "picture"
        onClicked: root.downloadRequested()
    }
}
