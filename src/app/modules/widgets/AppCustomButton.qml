import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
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
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: String(button.iconSource) !== "" ? 12 : 0
            Image {
                visible: String(button.iconSource) !== ""
                source: button.iconSource
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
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
        FocusRing { shown: button.visualFocus }
        radius: 8
        border.color: "transparent"
        color: button.down ? Qt.darker(button.backgroundColor, 1.15)
                           : button.hovered ? Qt.lighter(button.backgroundColor, 1.1)
                                            : button.backgroundColor
    }
    // Read by a screen reader by its label, whenever the reader starts.
    Accessible.name: button.text
    // Enter and Return press the button as Space does; the focus mark shows keyboard focus.
    Keys.onReturnPressed: (event) => { event.accepted = true; button.clicked(); }
    Keys.onEnterPressed: (event) => { event.accepted = true; button.clicked(); }
}
