import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtWebEngine
import Qemi.Core
import Qemi.Widgets
// Asks the student about a web page's permission request (camera, microphone, location, ...),
// naming the origin that asks. "Deny" refuses that one request, "Allow" grants it; a dialog
// closed without either leaves the request to the web engine. Nothing is remembered: the next
// request asks again. Requests that arrive while the dialog shows wait their turn. A request from
// an origin that WebPermissionPolicy does not let ask is refused without a dialog; with shownPage
// set, every origin but that page's (over https) is.
//
//   WebPermissionDialog { id: permissions; webView: view }
//   WebEngineView { id: view; onFeaturePermissionRequested: (o, f) => permissions.ask(o, f) }
Dialog {
    id: dialog

    property var webView: null
    // When set, the address of the page the view shows: only its origin may ask, over https (a
    // meeting wherever its link leads); empty: the program's policy.
    property url shownPage
    property url securityOrigin
    property int feature: -1
    property bool answered: false
    property var queue: []
    readonly property string kindName: dialog.nameOf(dialog.feature)

    // The permission kind as the web engine reports it, in words.
    function nameOf(kind) {
        switch (kind) {
        case WebEngineView.MediaAudioCapture: return "microphone"
        case WebEngineView.MediaVideoCapture: return "camera"
        case WebEngineView.MediaAudioVideoCapture: return "camera and microphone"
        case WebEngineView.Geolocation: return "location"
        case WebEngineView.DesktopVideoCapture: return "screen sharing"
        case WebEngineView.DesktopAudioVideoCapture: return "screen and audio sharing"
        case WebEngineView.Notifications: return "notifications"
        }
        return "unknown"
    }

    function ask(origin, kind) {
        if (!WebPermissionPolicy.mayAskAs(origin, dialog.shownPage)) {
            console.info("refused a permission request of", WebPermissionPolicy.originName(origin),
                         "without asking:", dialog.nameOf(kind))
            if (dialog.webView)
                dialog.webView.grantFeaturePermission(origin, kind, false)
            return
        }
        dialog.queue.push({ origin: origin, kind: kind })
        if (!dialog.visible)
            dialog.showNext()
    }

    function showNext() {
        if (dialog.queue.length === 0)
            return
        const request = dialog.queue.shift()
        dialog.securityOrigin = request.origin
        dialog.feature = request.kind
        dialog.answered = false
        dialog.open()
    }

    function answer(granted) {
        dialog.answered = true
        if (dialog.webView)
            dialog.webView.grantFeaturePermission(dialog.securityOrigin, dialog.feature, granted)
        dialog.close()
    }

    objectName: "webPermissionDialog"
    title: "Please allow the Permission for best Experience"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    padding: 24
    topPadding: 12
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    focus: true

    onClosed: {
        if (!dialog.answered)
            console.info("a permission request was left to the web engine:", dialog.kindName)
        nextLater.start()
    }

    Timer {
        id: nextLater
        interval: 0
        onTriggered: dialog.showNext()
    }

    background: Rectangle {
        radius: 16
        color: "white"
    }

    header: Text {
        text: dialog.title
        padding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.titleLarge
        color: "#1c1b1f"
    }

    contentItem: Text {
        objectName: "webPermissionText"
        text: "QEMI has requested permission '" + dialog.kindName + "'\nAsked by "
              + WebPermissionPolicy.originName(dialog.securityOrigin)
        wrapMode: Text.Wrap
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodyMedium + 2
        color: "#333333"
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            id: deny
            objectName: "denyPermission"
            text: "Deny"
            Accessible.name: text
            flat: true
            Layout.bottomMargin: 20
            leftPadding: 16
            rightPadding: 16
            topPadding: 12
            bottomPadding: 12
            onClicked: dialog.answer(false)
            contentItem: Text {
                text: deny.text
                color: AppColors.appPrimaryColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 8
                color: deny.down ? "#e4e7ec" : deny.hovered ? "#f0f2f5" : "transparent"
            }
        }
        AppCustomButton {
            objectName: "allowPermission"
            text: "Allow"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            onClicked: dialog.answer(true)
        }
    }
}
