import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Auth
// The sign-in screen: the logo, the heading, "Continue to Google" (the portal's sign-in page
// inside the window) and, under it, the quiet second way: the same page in the system browser.
// The back action opens the exit dialog.
Rectangle {
    id: page

    required property AuthController controller

    function backRequested() {
        Utils.showExitAppDialog()
        return true
    }

    color: AppTheme.scaffoldBackgroundColor

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)

        Image {
            objectName: "signInLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/qemi_icon.png"
            width: 160
            height: 160
            sourceSize.width: 320
            sourceSize.height: 320
            fillMode: Image.PreserveAspectFit
        }

        Item { width: 1; height: 24 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Welcome to Back!"
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.headlineSmall
            font.weight: Font.Bold
        }

        Item { width: 1; height: 40 }

        // Drawn after the Google sign-in button: white, a thin grey border, the four-colour G.
        Button {
            id: google
            objectName: "continueToGoogle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: 52
            Accessible.name: "Continue to Google"
            onClicked: {
                if (page.controller)
                    page.controller.continueToGoogle()
            }
            Keys.onReturnPressed: google.clicked()
            Keys.onEnterPressed: google.clicked()
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 12
                    Image {
                        source: "qrc:/assets/icons/google_icon.png"
                        width: 24
                        height: 24
                        sourceSize.width: 48
                        sourceSize.height: 48
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: "Continue to Google"
                        color: "black"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.titleMedium
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            background: Rectangle {
                radius: 26
                color: google.down ? "#eeeeee" : google.hovered ? "#f7f7f7" : "white"
                border.color: google.visualFocus ? AppColors.appPrimaryColor : "#dadce0"
                border.width: google.visualFocus ? 2 : 1
            }
        }

        Item { width: 1; height: 18 }

        Button {
            id: browser
            objectName: "signInWithBrowser"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            padding: 6
            Accessible.role: Accessible.Link
            Accessible.name: "Sign in with your web browser"
            onClicked: {
                if (page.controller)
                    page.controller.signInWithBrowser()
            }
            Keys.onReturnPressed: browser.clicked()
            Keys.onEnterPressed: browser.clicked()
            contentItem: Text {
                text: "Sign in with your web browser"
                color: browser.hovered || browser.visualFocus ? AppColors.appPrimaryColor
                                                              : "#5f6673"
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodyMedium
                font.underline: browser.hovered || browser.visualFocus
            }
            background: Item {}

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
