import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.ContactUs
// The composer: the attach control (a paper clip, or a double check once a file is chosen, with
// the file's name beside it), the one-line text field "Type a message" whose hairline border turns
// the primary colour with focus, and the send control at its end (the indicator while a message
// is being sent). Enter does not send.
Rectangle {
    id: composer
    objectName: "messageComposer"

    required property ContactUsController controller
    readonly property bool sending: controller.loadingState === ContactUsController.Sending

    implicitHeight: 64
    radius: 8
    color: "white"

    Item {
        id: attach
        objectName: "attachControl"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40

        Image {
            objectName: "attachIcon"
            anchors.centerIn: parent
            width: 24
            height: 24
            source: composer.controller.hasSelectedFile
                    ? "qrc:/assets/icons/ui/done_all_primary.png"
                    : "qrc:/assets/icons/ui/attach_grey.png"
            sourceSize.width: 48
            sourceSize.height: 48
            fillMode: Image.PreserveAspectFit
        }
        AppClickArea {
            anchors.fill: parent
            Accessible.name: composer.controller.hasSelectedFile
                             ? "Attached: " + composer.controller.selectedFileName
                             : "Attach a file"
            onActivated: composer.controller.selectFile()
        }
        ToolTip.visible: hover.hovered && composer.controller.hasSelectedFile
        ToolTip.text: composer.controller.selectedFileName
        HoverHandler { id: hover }
    }

    TextField {
        id: field
        objectName: "messageField"
        anchors.left: attach.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 48
        rightPadding: 56
        leftPadding: 14
        placeholderText: "Type a message"
        Accessible.name: "Message"
        placeholderTextColor: "#9e9e9e"
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        color: "black"
        selectByMouse: true
        text: composer.controller.messageText
        onTextEdited: composer.controller.messageText = text
        background: Rectangle {
            radius: 14
            color: "white"
            border.width: 1
            border.color: field.activeFocus ? AppColors.appPrimaryColor
                                            : AppColors.composeMsgTextFieldBorderColor
        }

        Item {
            id: send
            objectName: "sendControl"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40

            AppLoadingWidget {
                objectName: "sendLoading"
                anchors.centerIn: parent
                visible: composer.sending
            }
            Image {
                objectName: "sendIcon"
                anchors.fill: parent
                visible: !composer.sending
                source: "qrc:/assets/icons/send_icon.png"
                sourceSize.width: 80
                sourceSize.height: 80
                fillMode: Image.PreserveAspectFit
            }
            AppClickArea {
                anchors.fill: parent
                enabled: !composer.sending
                Accessible.name: "Send"
                onActivated: composer.controller.sendMessage()
            }
        }
    }
}
