import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
// A modal dialog with rounded corners: title, the exit icon over a centred message, and the
// actions "Cancel" (text button) and a filled confirm button in the primary colour. The card is
// measured against the window's overlay, wherever the dialog is declared (a Loader has no size).
Dialog {
    id: dialog

    property string message: ""
    property string confirmText: "OK"
    property string cancelText: "Cancel"
    property url iconSource: "qrc:/assets/icons/exit_icon.png"
    // More content under the message (release notes, progress), at the card's width.
    property Component details: null
    property bool confirmVisible: true
    property bool confirmEnabled: true
    // Whether the confirm button closes the dialog before it reports confirmed().
    property bool closeOnConfirm: true
    signal confirmed()
    signal cancelled()

    modal: true
    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: Math.max(0, Math.min(400, (parent ? parent.width : 400) - 32))
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The dialog takes the keyboard while open: Escape closes it, Tab moves between its
    // buttons, and the focus goes back where it was when it closes.
    focus: true

    // The item that held the keyboard focus before: it has it again when the dialog closes.
    property Item returnFocusTo: null
    onAboutToShow: returnFocusTo = dialog.parent ? dialog.parent.Window.activeFocusItem : null
    onClosed: {
        if (returnFocusTo)
            returnFocusTo.forceActiveFocus(Qt.PopupFocusReason)
        returnFocusTo = null
    }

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

    contentItem: ColumnLayout {
        spacing: 16
        Image {
            Layout.alignment: Qt.AlignHCenter
            source: dialog.iconSource
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            sourceSize.width: 128
            sourceSize.height: 128
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            objectName: "dialogMessage"
            text: dialog.message
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodyMedium + 2
            color: "#333333"
        }
        Loader {
            objectName: "dialogDetails"
            Layout.fillWidth: true
            active: dialog.details !== null
            visible: active
            sourceComponent: dialog.details
        }
    }

    footer: Item {
        implicitHeight: 76
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.bottomMargin: 20
            anchors.topMargin: 8
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "cancelButton"
                text: dialog.cancelText
                Accessible.name: text
                flat: true
                font.family: AppTheme.fontFamily
                Layout.alignment: Qt.AlignVCenter
                onClicked: {
                    dialog.close()
                    dialog.cancelled()
                }
            }
            AppCustomButton {
                objectName: "confirmButton"
                text: dialog.confirmText
                visible: dialog.confirmVisible
                enabled: dialog.confirmEnabled
                Layout.alignment: Qt.AlignVCenter
                onClicked: {
                    if (dialog.closeOnConfirm)
                        dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
