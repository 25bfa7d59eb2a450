import QtQuick
import Qemi.Core
import Qemi.Widgets
// Wraps the whole navigator. When the ApiInterfaceController asks for a retry, the content is
// built anew from its component (a navigator rebuilds its pages from the Navigator's stacks);
// the retry panel stays hidden.
Item {
    id: root

    // What is shown; built at once and again on every retry.
    property Component content
    required property ApiInterfaceController apiInterface
    readonly property Item contentItem: holder.item as Item

    Loader {
        id: holder
        objectName: "baseContent"
        anchors.fill: parent
        sourceComponent: root.content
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
        function onUpdated() {
            holder.active = false
            holder.active = true
        }
    }
}
