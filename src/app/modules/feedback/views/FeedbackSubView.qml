import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Feedback
// The feedback form: "We would love to hear from you!", then, scrolling, the name, father's name
// and e-mail from the profile (read-only), the phone number and the message (typed), the file
// picker with a green check once a file is attached, and Submit (the indicator while sending).
// Two items a row on a window wider than 600, else one.
Item {
    id: page
    objectName: "feedbackSubView"

    required property FeedbackController controller
    readonly property real windowWidth: ScreenScale.windowWidth > 0 ? ScreenScale.windowWidth
                                                                    : width
    readonly property bool wide: windowWidth >= 600

    Text {
        id: title
        objectName: "feedbackTitle"
        width: parent.width
        text: "We would love to hear from you!"
        wrapMode: Text.Wrap
        color: AppColors.appPrimaryColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 24
        font.bold: true
    }

    Flickable {
        id: scroller
        objectName: "feedbackScroller"
        anchors.top: title.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        FormGrid {
            id: form
            objectName: "feedbackForm"
            width: scroller.width - 12
            twoColumns: page.windowWidth > 600

            AppInputTextField {
                objectName: "nameField"
                Layout.preferredWidth: form.cellWidth
                Layout.alignment: Qt.AlignTop
                label: "Full Name"
                text: page.controller.nameController
                errorText: page.controller.nameError
            }
            AppInputTextField {
                objectName: "fatherNameField"
                Layout.preferredWidth: form.cellWidth
                Layout.alignment: Qt.AlignTop
                label: "Father Name"
                text: page.controller.fatherNameController
                errorText: page.controller.fatherNameError
            }
            AppInputTextField {
                objectName: "phoneField"
                inputObjectName: "phoneInput"
                Layout.preferredWidth: form.cellWidth
                Layout.alignment: Qt.AlignTop
                label: "Phone Number"
                readOnly: false
                text: page.controller.phoneController
                errorText: page.controller.phoneError
                onEdited: (text) => page.controller.phoneController = text
            }
            AppInputTextField {
                objectName: "emailField"
                Layout.preferredWidth: form.cellWidth
                Layout.alignment: Qt.AlignTop
                label: "Email"
                text: page.controller.emailController
                errorText: page.controller.emailError
            }

            Column {
                objectName: "messageArea"
                Layout.preferredWidth: form.cellWidth
                Layout.alignment: Qt.AlignTop
                spacing: 6
                Text {
                    text: "Message"
                    color: "grey"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 15
                }
                Rectangle {
                    width: parent.width
                    height: 130
                    radius: 10
                    color: "white"
                    ScrollView {
                        anchors.fill: parent
                        TextArea {
                            objectName: "messageInput"
                            text: page.controller.messageController
                            placeholderText: "Type your message here..."
                            Accessible.name: "Message"
                            // Tab leaves the message for the next control, as in a form.
                            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(
                                                   Qt.TabFocusReason)
                            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(
                                                       Qt.TabFocusReason)
                            wrapMode: TextEdit.Wrap
                            color: "black"
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 16
                            padding: 14
                            background: null
                            onTextChanged: page.controller.messageController = text
                        }
                    }
                }
            }

            Column {
                objectName: "filePicker"
                Layout.preferredWidth: form.cellWidth
                Layout.alignment: Qt.AlignTop
                spacing: 6
                Row {
                    spacing: 6
                    Image {
                        objectName: "attachedCheck"
                        visible: page.controller.hasAttachment
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/assets/icons/ui/check_circle_green.png"
                        width: 18
                        height: 18
                        sourceSize.width: 48
                        sourceSize.height: 48
                    }
                    Text {
                        text: "Upload File"
                        color: "grey"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 15
                    }
                }
                UploadBox {
                    objectName: "fileBox"
                    width: parent.width
                    wide: page.wide
                    onClicked: page.controller.pickFiles()
                }
            }

            Item {
                objectName: "submitArea"
                Layout.preferredWidth: form.cellWidth
                Layout.alignment: Qt.AlignTop
                implicitHeight: 50
                AppLoadingWidget {
                    objectName: "submitLoading"
                    anchors.centerIn: parent
                    visible: page.controller.isSubmitting
                }
                AppCustomButton {
                    objectName: "submitButton"
                    visible: !page.controller.isSubmitting
                    width: page.wide ? 140 : parent.width
                    height: 50
                    text: "Submit"
                    backgroundColor: AppColors.appPrimaryColor
                    onClicked: page.controller.submitFeedback()
                }
            }

            Item {
                Layout.preferredWidth: form.cellWidth
            }
        }
    }
}
