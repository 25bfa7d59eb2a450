import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// One toast: the title in the style of its kind, with a close button.
Rectangle {
    id: card

    required property int kind
    required property string title
    required property int toastId

    readonly property color accent: kind === Toasts.Error ? "#d32f2f"
                                  : kind === Toasts.Success ? AppColors.assignmentGreenColor
                                                            : AppColors.assignmentBlueColor

    implicitHeight: Math.max(56, label.implicitHeight + 28)
    radius: 10
    color: "white"
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.35)
    border.width: 1

    // A screen reader reads the toast as an alert when it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: card.title
    Component.onCompleted: ScreenReader.announce(card)

    Rectangle {
        width: 5
        radius: 2
        color: card.accent
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 8
    }

    Rectangle {
        id: badge
        width: 22
        height: 22
        radius: 11
        color: card.accent
        anchors.left: parent.left
        anchors.leftMargin: 22
        anchors.verticalCenter: parent.verticalCenter
        Text {
            anchors.centerIn: parent
            text: card.kind === Toasts.Error ? "!" : card.kind === Toasts.Success ? "\u2713" : "i"
            color: "white"
            font.pixelSize: 14
            font.bold: true
        }
    }

    Text {
        id: label
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: close.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        objectName: "toastTitle"
        text: card.title
        // Portal text: shown as it is, never read as markup.
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: "#1f2937"
    }

    ToolButton {
        id: close
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: "\u2715"
        font.pixelSize: 12
        Accessible.name: "Close"
        onClicked: Toasts.dismiss(card.toastId)
    }
}
