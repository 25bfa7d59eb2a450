import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// A collapsible tile: a coloured title bar (corners 8, 32 from the left, the title in white and
// an expand icon at the right) and under it a white body (32 from the left, 10 below the bar,
// left corners rounded by 6) whose height opens and closes in 200 ms, easing in and out.
// Tapping the bar flips the tile and then calls toggle(), on opening and closing alike. The
// children are the body's content, stacked top to bottom.
Item {
    id: tile

    property color headerColor: AppColors.appPrimaryDeepColor
    property color textColor: "white"
    property string title
    property bool isExpanded: false
    default property alias body: content.data
    // 0 closed, 1 open; follows isExpanded over 200 ms.
    property real openness: isExpanded ? 1 : 0

    signal toggle()

    function _toggleExpansion() {
        isExpanded = !isExpanded
        toggle()
    }

    implicitHeight: header.height + (openness > 0 ? 10 + bodyBox.height : 0)

    Behavior on openness {
        NumberAnimation {
            duration: 200
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]
        }
    }

    Rectangle {
        id: header
        objectName: "expansionTileHeader"
        x: 32
        width: tile.width - 32
        height: titleText.implicitHeight + 14
        radius: 8
        color: tile.headerColor
        // On a bar too narrow for both, the expand icon gives way to the title.
        readonly property bool iconShown: width >= 12 + 40 + 8 + 24 + 12

        Text {
            id: titleText
            objectName: "expansionTileTitle"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: header.iconShown ? icon.left : parent.right
            anchors.rightMargin: header.iconShown ? 8 : 12
            anchors.verticalCenter: parent.verticalCenter
            text: tile.title
            elide: Text.ElideRight
            color: "white"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.titleMedium
            font.weight: Font.Normal
        }
        Image {
            id: icon
            visible: header.iconShown
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            sourceSize.width: 48
            sourceSize.height: 48
            source: tile.isExpanded ? "qrc:/assets/icons/ui/expand_less_white.png"
                                    : "qrc:/assets/icons/ui/expand_more_white.png"
        }
        AppClickArea {
            anchors.fill: parent
            Accessible.name: tile.title
            Accessible.checkable: true
            Accessible.checked: tile.isExpanded
            onActivated: tile._toggleExpansion()
        }
    }

    Rectangle {
        id: bodyBox
        objectName: "expansionTileBody"
        x: 32
        y: header.height + 10
        width: tile.width - 32
        height: content.implicitHeight * tile.openness
        visible: tile.openness > 0
        clip: true
        color: "white"
        radius: 6
        // Square on the right.
        Rectangle {
            anchors.right: parent.right
            width: Math.min(parent.radius, parent.width)
            height: parent.height
            color: "white"
        }

        Column {
            id: content
            width: parent.width
        }
    }
}
