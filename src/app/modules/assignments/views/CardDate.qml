import QtQuick
import Qemi.Core
// A calendar icon and a formatted date, in grey.
Row {
    property string date
    spacing: 6
    Image {
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/assets/icons/ui/calendar_lightgrey.png"
        width: 16
        height: 16
        sourceSize.width: 32
        sourceSize.height: 32
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: parent.date
        textFormat: Text.PlainText
        color: "#808080"
        font.family: AppTheme.fontFamily
        font.pixelSize: 13
    }
}
