import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Profile
// The profile page, scrolling as a whole: the student's picture with its edit button (left of
// the form on a window wider than 850, above it on one narrower than 600, not shown between),
// the student's details read-only, the pickers for the identity card's front and back, and,
// once both card pictures are chosen, "Save" (or "Update" on a narrow window), which says that
// they stay on this computer (the portal takes none). Two items a row
// on a window wider than 600, else one.
Item {
    id: page
    objectName: "profileSubView"

    required property ProfileController controller
    readonly property real windowWidth: ScreenScale.windowWidth > 0 ? ScreenScale.windowWidth
                                                                    : width
    readonly property bool pictureBeside: windowWidth > 850
    readonly property bool pictureAbove: windowWidth < 600
    readonly property bool wide: windowWidth >= 600

    component CardPicker: Column {
        id: picker
        property bool frontSide: true
        property bool wide: true
        signal pickRequested()
        spacing: 6
        Text {
            text: "Card " + (picker.frontSide ? "Front" : "Back") + " side Image"
            color: "grey"
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
        }
        UploadBox {
            objectName: picker.frontSide ? "cardFrontBox" : "cardBackBox"
            width: parent.width
            wide: picker.wide
            onClicked: picker.pickRequested()
        }
    }

    component EditableAvatar: Item {
        id: avatarBox
        property real padding: 0
        property url source
        // A picture is on its way: the edit button waits.
        property bool busy: false
        signal editRequested()
        implicitWidth: 120
        implicitHeight: 120
        ProfileImageAvatar {
            anchors.fill: parent
            padding: avatarBox.padding
            source: avatarBox.source
        }
        Rectangle {
            objectName: "editProfileImage"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 36
            height: 36
            radius: 18
            color: Qt.rgba(0, 0, 0, 0.55)
            opacity: avatarBox.busy ? 0.5 : 1
            Image {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/edit_white.png"
                width: 20
                height: 20
                sourceSize.width: 48
                sourceSize.height: 48
            }
            AppClickArea {
                anchors.fill: parent
                enabled: !avatarBox.busy
                focusRing.radius: 18
                Accessible.name: "Change profile picture"
                onActivated: avatarBox.editRequested()
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "profileScroller"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: content
            width: scroller.width - 12
            implicitHeight: page.pictureAbove ? form.y + form.implicitHeight
                                              : Math.max(form.implicitHeight, avatar.height)

            EditableAvatar {
                id: avatar
                objectName: "profileAvatar"
                visible: page.pictureBeside || page.pictureAbove
                x: page.pictureAbove ? (content.width - width) / 2 : 0
                width: 120
                height: 120
                padding: page.pictureAbove ? 3 : 0
                source: page.controller.avatarSource
                busy: page.controller.isUploadingProfileImage
                onEditRequested: page.controller.pickUserProfileImage()
            }

            FormGrid {
                id: form
                objectName: "profileForm"
                x: page.pictureBeside ? avatar.width + 30 : 0
                y: page.pictureAbove ? avatar.height + 20 : 0
                width: content.width - x
                twoColumns: page.windowWidth > 600

                AppInputTextField {
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    label: "Full Name"
                    text: page.controller.nameController
                }
                AppInputTextField {
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    label: "Father Name"
                    text: page.controller.fatherNameController
                }
                AppInputTextField {
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    label: "Phone Number"
                    text: page.controller.phoneController
                }
                AppInputTextField {
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    label: "Email"
                    text: page.controller.emailController
                }
                AppInputTextField {
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    label: "Batch Id"
                    text: page.controller.batchController
                }
                AppInputTextField {
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    label: "Roll No"
                    text: page.controller.rollNoController
                }
                AppInputTextField {
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    label: "Status"
                    text: page.controller.verificationController
                }
                AppInputTextField {
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    label: "Address"
                    text: page.controller.addressController
                }
                CardPicker {
                    objectName: "cardFrontPicker"
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    frontSide: true
                    wide: page.wide
                    onPickRequested: page.controller.pickImage(true)
                }
                CardPicker {
                    objectName: "cardBackPicker"
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    frontSide: false
                    wide: page.wide
                    onPickRequested: page.controller.pickImage(false)
                }
                Item {
                    objectName: "profileButtonArea"
                    Layout.preferredWidth: form.cellWidth
                    Layout.alignment: Qt.AlignTop
                    implicitHeight: page.controller.hasCardImages ? 50 : 0
                    AppCustomButton {
                        objectName: "profileSaveButton"
                        visible: page.controller.hasCardImages
                        width: page.wide ? 140 : parent.width
                        height: 50
                        text: page.wide ? "Save" : "Update"
                        backgroundColor: AppColors.appPrimaryColor
                        onClicked: page.controller.saveCardImages()
                    }
                }
                Item {
                    Layout.preferredWidth: form.cellWidth
                }
            }
        }
    }
}
