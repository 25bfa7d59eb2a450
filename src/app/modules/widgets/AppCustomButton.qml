import QtQuick
import QtQuick.Controls
import Qemi

// A flat button that fills its box: optional 24 × 24 icon, a gap of 12, the label.
Button {
    id: button

    property url iconSource
    property color backgroundColor: AppColors.appPrimaryColor
    property color textColor: "white"
    property real textSize: 16
    property int textWeight: Font.Normal

    flat: true
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: button.iconSource.toString() !== "" ? 12 : 0
            Image {
                visible: button.iconSource.toString() !== ""
                source: button.iconSource
                width: 24
                height: 24
                sourceSize: Qt.size(48, 48)
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: button.text
                color: button.textColor
                font.family: AppTheme.fontFamily
                font.pixelSize: button.textSize
                font.weight: button.textWeight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: Rectangle {
        radius: 8
        border.color: "transparent"
        color: button.down ? Qt.darker(button.backgroundColor, 1.15)
                           : button.hovered ? Qt.lighter(button.backgroundColor, 1.1)
                                            : button.backgroundColor
    }
}
