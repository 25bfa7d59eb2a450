import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
// "Error" with the code and message of a web view that could not be set up; "Continue" closes it.
Dialog {
    id: dialog

    property string code: ""
    property string message: ""

    // Shown after the current frame, like every dialog a failing set-up raises.
    function show(errorCode, errorMessage) {
        dialog.code = errorCode
        dialog.message = errorMessage
        openLater.start()
    }

    Timer {
        id: openLater
        interval: 0
        onTriggered: dialog.open()
    }

    objectName: "webErrorDialog"
    title: "Error"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    padding: 24
    topPadding: 12
    closePolicy: Popup.CloseOnEscape
    focus: true

    background: Rectangle {
        radius: 16
        color: "white"
    }

    header: Text {
        text: dialog.title
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.headlineSmall
        color: "#1c1b1f"
    }

    contentItem: Text {
        objectName: "webErrorText"
        text: "Code: " + dialog.code + "\nMessage: " + dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.bodyMedium + 2
        color: "#333333"
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        AppCustomButton {
            objectName: "continueButton"
            text: "Continue"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            onClicked: dialog.close()
        }
    }
}
