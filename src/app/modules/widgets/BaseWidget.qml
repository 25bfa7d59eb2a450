import QtQuick
import Qemi.Core
import Qemi.Widgets
// Wraps the whole navigator. Rebuilds its content when the ApiInterfaceController asks; its
// retry panel stays hidden.
Item {
    id: root

    default property alias content: holder.data
    property int revision: 0
    required property ApiInterfaceController apiInterface

    Item {
        id: holder
        anchors.fill: parent
    }

    Rectangle {
        id: retryPanel
        objectName: "retryPanel"
        anchors.fill: parent
        visible: false
        color: AppTheme.scaffoldBackgroundColor

        CustomRetryWidget {
            anchors.centerIn: parent
            onRetry: root.apiInterface.onRetryTap()
        }
    }

    Connections {
        target: root.apiInterface
        function onUpdated() { root.revision++ }
    }
}
