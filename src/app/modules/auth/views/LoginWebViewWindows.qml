import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Qemi.Core
import Qemi.Widgets
import Qemi.Auth
// The page of "/loginWebView": the portal's sign-in page inside the window, under a slim bar
// whose "Back" returns to the sign-in screen (as the back action does).
Rectangle {
    id: page

    required property AuthController controller

    color: AppTheme.scaffoldBackgroundColor

    Rectangle {
        id: bar
        width: parent.width
        height: 44
        color: "white"
        z: 1

        Button {
            id: back
            objectName: "signInBackButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            Accessible.name: "Back to the sign-in screen"
            onClicked: Navigator.back(0)
            contentItem: Row {
                spacing: 8
                // A chevron pointing back.
                Shape {
                    width: 8
                    height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        strokeColor: AppColors.appPrimaryColor
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        joinStyle: ShapePath.RoundJoin
                        startX: 7; startY: 1
                        PathLine { x: 1; y: 7 }
                        PathLine { x: 7; y: 13 }
                    }
                }
                Text {
                    text: "Back"
                    color: AppColors.appPrimaryColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.titleMedium
                    font.weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            background: Rectangle {
                radius: 8
                color: back.down ? "#e4e7ec" : back.hovered ? "#f0f2f5" : "transparent"
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: "#e2e5ea"
        }
    }

    EmbeddedLoginWebView {
        id: embedded
        objectName: "embeddedLoginWebView"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        address: page.controller ? page.controller.signInAddress() : ""
    }
}
