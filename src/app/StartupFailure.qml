import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// The window of a start-up that failed: what went wrong, in the failed step's own words, and a
// way out. The program takes no links meanwhile, so the next start runs on its own.
ApplicationWindow {
    id: window

    // The failed step's error text.
    required property string message

    title: "QEMI"
    visible: true
    width: AppSettings.initialWindowSize.width
    height: AppSettings.initialWindowSize.height
    minimumWidth: 360
    minimumHeight: 480
    color: AppTheme.scaffoldBackgroundColor
    font.family: AppTheme.fontFamily

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/qemi_icon.png"
            width: 96
            height: 96
            sourceSize.width: 192
            sourceSize.height: 192
            fillMode: Image.PreserveAspectFit
        }

        Text {
            objectName: "startupFailureHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "QEMI could not start"
            color: "#1c1b1f"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.headlineSmall
            font.weight: Font.Bold
        }

        Rectangle {
            width: parent.width
            height: failureText.implicitHeight + 32
            radius: 12
            color: "white"
            border.color: "#e2e5ea"

            Text {
                id: failureText
                objectName: "startupFailureText"
                anchors.fill: parent
                anchors.margins: 16
                wrapMode: Text.Wrap
                text: window.message
                color: "#333333"
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodyMedium + 2
            }
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Close QEMI and start it again. If this keeps happening, tell your administrator what the message above says."
            color: "#5f6673"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.bodyMedium
        }

        AppCustomButton {
            objectName: "startupExitButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Exit"
            onClicked: Qt.quit()
        }
    }
}
