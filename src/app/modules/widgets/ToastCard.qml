pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
// One toast: the title in the style of its kind, with a close button; under it the detail line
// (a saved file's name) and the toast's buttons, when it has them. Pointed at or holding the
// keyboard focus, the toast stays.
Rectangle {
    id: card

    required property int kind
    required property string title
    required property int toastId
    required property string detail
    required property var actions
    // The keyboard focus is on one of the toast's buttons.
    readonly property bool focusInside: {
        for (let item = card.Window.activeFocusItem; item; item = item.parent) {
            if (item === card)
                return true;
        }
        return false;
    }
    readonly property bool held: hover.hovered || card.focusInside

    readonly property color accent: kind === Toasts.Error ? "#d32f2f"
                                  : kind === Toasts.Success ? AppColors.assignmentGreenColor
                                                            : AppColors.assignmentBlueColor

    implicitHeight: Math.max(56, content.implicitHeight + 28)
    radius: 10
    color: "white"
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.35)
    border.width: 1

    // A screen reader reads the toast as an alert when it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: card.title
    Accessible.description: card.detail
    Component.onCompleted: ScreenReader.announce(card)
    onHeldChanged: Toasts.hold(card.toastId, card.held)

    HoverHandler { id: hover }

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
        anchors.top: content.top
        anchors.topMargin: Math.max(0, (label.height - height) / 2)
        Text {
            anchors.centerIn: parent
            text: card.kind === Toasts.Error ? "!" : card.kind === Toasts.Success ? "\u2713" : "i"
            color: "white"
            font.pixelSize: 14
            font.bold: true
        }
    }

    ColumnLayout {
        id: content
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: close.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            id: label
            Layout.fillWidth: true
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

        Text {
            objectName: "toastDetail"
            Layout.fillWidth: true
            visible: card.detail !== ""
            text: card.detail
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font.family: AppTheme.fontFamily
            font.pixelSize: 13
            color: AppColors.subHeadingColor
        }

        Flow {
            id: actionRow
            objectName: "toastActions"
            Layout.fillWidth: true
            visible: card.actions.length > 0
            spacing: 8

            Repeater {
                model: card.actions
                delegate: AppBorderButton {
                    id: actionButton
                    required property var modelData
                    required property int index
                    objectName: "toastAction" + actionButton.index
                    text: actionButton.modelData.label
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 6
                    bottomPadding: 6
                    Accessible.name: actionButton.modelData.accessibleName
                    onClicked: Toasts.trigger(card.toastId, actionButton.index)
                }
            }
        }
    }

    ToolButton {
        id: close
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.top: content.top
        anchors.topMargin: Math.max(-4, (label.height - height) / 2)
        text: "\u2715"
        font.pixelSize: 12
        Accessible.name: "Close"
        onClicked: Toasts.dismiss(card.toastId)
    }
}
