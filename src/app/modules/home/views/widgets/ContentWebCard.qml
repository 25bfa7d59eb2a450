import QtQuick
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
import Qemi.Profile
import Qemi.Home
// A page heading above a rounded white card holding a web page. The web view is made when the
// card is, and goes with it; the card shows the activity indicator until the page is requested.
// Without an address the indicator stays and the failure goes to the debug log.
Item {
    id: root

    property string heading
    property url address
    property bool loading: true
    property Item webView: null

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Text {
            objectName: "contentHeading"
            Layout.fillWidth: true
            text: root.heading
            elide: Text.ElideRight
            color: AppColors.appPrimaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 22
            font.weight: Font.Medium
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: 20

            // The soft shadow below the card.
            Rectangle {
                anchors.fill: card
                anchors.topMargin: 4
                anchors.bottomMargin: -4
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.06)
            }
            Rectangle {
                id: card
                objectName: "contentCard"
                anchors.fill: parent
                radius: 14
                color: "white"
                clip: true

                Item {
                    id: holder
                    anchors.fill: parent
                    anchors.margins: 6
                }

                AppLoadingWidget {
                    objectName: "contentLoading"
                    anchors.centerIn: parent
                    visible: root.loading
                }
            }
        }
    }

    Component.onCompleted: {
        if (String(root.address) === "") {
            console.debug("Error initializing WebView: no page address")
            return
        }
        // The program's web view: its profile, pop-ups allowed, permission requests put to the
        // student.
        const component = Qt.createComponent("qrc:/Qemi/Widgets/web/AppWebEngineView.qml")
        const view = component.status === Component.Ready
                ? component.createObject(holder, { objectName: "contentWebView", allowPopups: true })
                : null
        if (!view) {
            console.debug("Error initializing WebView: " + component.errorString())
            return
        }
        view.anchors.fill = holder
        view.url = root.address
        root.webView = view
        root.loading = false
    }
    Component.onDestruction: if (webView) webView.destroy()
}
