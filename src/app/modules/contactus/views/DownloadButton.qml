import QtQuick
import Qemi.Core
import Qemi.Widgets
// An attachment's download button: the download icon (32), or the indicator while the
// attachment is being downloaded.
Item {
    id: button
    objectName: "downloadButton"

    property bool downloading: false
    property url iconSource: "qrc:/assets/icons/ui/download_primary.png"
    // The attachment's name, read out as "Download <name>".
    property string fileName
    signal clicked()

    implicitWidth: 50
    implicitHeight: 50

    AppLoadingWidget {
        objectName: "downloadLoading"
        anchors.centerIn: parent
        visible: button.downloading
    }
    Image {
        objectName: "downloadIcon"
        anchors.centerIn: parent
        width: 32
        height: 32
        visible: !button.downloading
        source: button.iconSource
        sourceSize.width: 64
        sourceSize.height: 64
        fillMode: Image.PreserveAspectFit
    }
    AppClickArea {
        anchors.fill: parent
        enabled: !button.downloading
        Accessible.name: button.fileName !== "" ? "Download " + button.fileName : "Download"
        onActivated: button.clicked()
    }
}
