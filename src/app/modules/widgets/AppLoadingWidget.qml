pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Qemi.Core
import Qemi.Widgets
// The activity indicator: five spinning lines (concentric arcs), size 28, line width 2, in the
// red of the program, one cycle every 3 seconds. The arcs turn on the render thread.
Item {
    id: root

    property real size: 28
    property real lineWidth: 2
    property color color: AppColors.appRedColor
    property int lineCount: 5
    property int cycleMs: 3000

    implicitWidth: size
    implicitHeight: size

    Repeater {
        model: root.lineCount

        Item {
            id: line

            required property int index
            readonly property real radius: (root.size - root.lineWidth) / 2
                                           - index * (root.size / 2 - root.lineWidth) / root.lineCount
            readonly property real startAngle: index * 52

            anchors.fill: parent
            rotation: startAngle

            // Drawn once into a multisampled layer; only the layer turns.
            Shape {
                anchors.fill: parent
                layer.enabled: true
                layer.samples: 4
                layer.smooth: true
                ShapePath {
                    strokeColor: root.color
                    strokeWidth: root.lineWidth
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: root.size / 2
                        centerY: root.size / 2
                        radiusX: line.radius
                        radiusY: line.radius
                        startAngle: 0
                        sweepAngle: 160 - line.index * 12
                    }
                }
            }

            RotationAnimator on rotation {
                from: line.startAngle
                to: line.startAngle + (line.index % 2 === 0 ? 360 : -360)
                duration: root.cycleMs
                loops: Animation.Infinite
                running: root.visible && ScreenActivity.shown
            }
        }
    }
}
