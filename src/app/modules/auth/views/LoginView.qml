import QtQuick
import QtQuick.Controls
import Qemi

// The sign-in screen: the logo, the heading and "Continue to Google". The back action opens
// the exit dialog.
Rectangle {
    id: page

    function backRequested() {
        Utils.showExitAppDialog()
        return true
    }

    color: AppTheme.scaffoldBackgroundColor

    Column {
        anchors.centerIn: parent
        spacing: 24
        width: Math.min(parent.width - 32, 360)

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/qemi_icon.png"
            width: 160
            height: 160
            sourceSize: Qt.size(320, 320)
            fillMode: Image.PreserveAspectFit
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Welcome to Back!"
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.headlineSmall
            font.weight: Font.Bold
        }

        Button {
            id: google
            objectName: "continueToGoogle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: 52
            onClicked: Navigator.toNamed("/loginWebView")
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 12
                    Image {
                        source: "qrc:/assets/icons/google_icon.png"
                        width: 24
                        height: 24
                        sourceSize: Qt.size(48, 48)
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
                border.color: "#dadce0"
            }
        }
    }
}
