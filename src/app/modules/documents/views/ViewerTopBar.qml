import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Qemi.Core
import Qemi.Widgets
// The white bar over a document viewer: a back arrow that closes the page and the title
// "View Your Files" in black. Escape closes the page as the arrow does, unless a dialog over it
// or a field of the page takes the key first.
Rectangle {
    id: bar

    // False while a field of the page takes Escape for itself.
    property bool closesOnEscape: true

    height: 56
    color: "white"

    Shortcut {
        sequence: "Escape"
        enabled: bar.visible && bar.closesOnEscape && !!bar.Overlay.overlay
                 && bar.Overlay.overlay.visibleChildren.length === 0
        onActivated: Navigator.back(0)
    }

    Button {
        id: back
        objectName: "viewerBackButton"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        flat: true
        Accessible.name: "Back"
        onClicked: Navigator.back(0)
        Keys.onReturnPressed: Navigator.back(0)
        Keys.onEnterPressed: Navigator.back(0)
        contentItem: Item {
            // An arrow pointing left.
            Shape {
                anchors.centerIn: parent
                width: 18
                height: 16
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    strokeColor: "black"
                    strokeWidth: 2
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    startX: 8; startY: 1
                    PathLine { x: 1; y: 8 }
                    PathLine { x: 8; y: 15 }
                    PathMove { x: 1; y: 8 }
                    PathLine { x: 17; y: 8 }
                }
            }
        }
        background: Rectangle {
            radius: 20
            FocusRing {
                shown: back.visualFocus
                radius: 20
            }
            color: back.down ? "#e4e7ec" : back.hovered ? "#f0f2f5" : "transparent"
        }
    }

    Text {
        objectName: "viewerTitle"
        anchors.left: back.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: "View Your Files"
        elide: Text.ElideRight
        color: "black"
        font.family: AppTheme.fontFamily
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#e2e5ea"
    }
}
