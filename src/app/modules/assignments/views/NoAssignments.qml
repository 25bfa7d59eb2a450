import QtQuick
import Qemi.Core
// The empty state: also what a failed fetch shows.
Column {
    objectName: "noAssignments"
    spacing: 16

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        source: "qrc:/assets/icons/no_assignment.png"
        width: 180
        height: 180
        sourceSize.width: 360
        sourceSize.height: 360
        fillMode: Image.PreserveAspectFit
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "There is no assignment for today!"
        color: "#808080"
        font.family: AppTheme.fontFamily
        font.pixelSize: 18
    }
}
