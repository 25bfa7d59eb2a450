pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
import Qemi.Profile
import Qemi.Home
// The sections as tiles, filtered by a search text. "Powered By QEMI" stays at the bottom except
// while the on-screen keyboard is up.
Item {
    id: page
    objectName: "mobileSearchView"

    required property HomeController controller
    // The on-screen keyboard, where the platform has one.
    readonly property var inputMethod: Qt.inputMethod
    readonly property bool keyboardUp: inputMethod.keyboardRectangle.height > 100

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: scroller.width
            spacing: 0

            Text {
                text: "Welcome Back!"
                color: "black"
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleLarge
                font.weight: Font.DemiBold
            }
            Item { width: 1; height: 8 }
            AppSearchField {
                objectName: "mobileSearchField"
                width: column.width
                placeholderText: "Search for QEMI..."
                hintColor: AppColors.appLightGreyColor
                onTextChanged: page.controller.filterMenuItems(text)
            }
            Item { width: 1; height: 20 }

            GridLayout {
                objectName: "mobileTiles"
                width: column.width
                columns: 3
                rowSpacing: 15
                columnSpacing: 0

                Repeater {
                    model: page.controller ? page.controller.mobileMenu : null
                    delegate: Item {
                        id: slot
                        required property int index
                        required property int entryId
                        required property string title
                        required property string iconImage
                        objectName: "mobileTile"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 120

                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 120
                            height: 120
                            radius: 10
                            color: "white"

                            Column {
                                anchors.centerIn: parent
                                spacing: 6
                                Item {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    visible: slot.iconImage !== ""
                                    width: 54
                                    height: 54
                                    Image {
                                        anchors.centerIn: parent
                                        width: 48
                                        height: 48
                                        source: "qrc:/assets/icons/" + slot.iconImage
                                                + "_black.png"
                                        sourceSize.width: 96
                                        sourceSize.height: 96
                                    }
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: slot.title
                                    color: "black"
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 12
                                }
                            }

                            AppClickArea {
                                anchors.fill: parent
                                focusRing.radius: 10
                                Accessible.name: slot.title
                                onActivated: {
                                    Navigator.back(0)
                                    page.controller.updateSidebarMenu(
                                        slot.entryId, page.controller.mobileMenu.get(slot.index))
                                }
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 40 }
        }
    }

    Text {
        objectName: "poweredBy"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        visible: !page.keyboardUp
        text: "Powered By QEMI"
        color: "black"
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
    }
}
