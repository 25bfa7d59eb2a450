import QtQuick
import Qemi

// The activity indicator: five spinning lines, size 28, line width 2, one cycle every 3 s.
Item {
    id: root

    property real size: 28
    property real lineWidth: 2
    property color color: AppColors.appRedColor
    property int lineCount: 5
    property real phase: 0

    implicitWidth: size
    implicitHeight: size

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 3000
        loops: Animation.Infinite
        running: root.visible
    }

    onPhaseChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = root.color
            ctx.lineWidth = root.lineWidth
            ctx.lineCap = "round"
            const c = width / 2
            for (let i = 0; i < root.lineCount; ++i) {
                const radius = (c - root.lineWidth) * (1 - i / (root.lineCount + 1))
                const speed = 1 + i * 0.35
                const start = root.phase * 2 * Math.PI * speed + i * 0.9
                ctx.beginPath()
                ctx.arc(c, c, radius, start, start + Math.PI * 0.9, false)
                ctx.stroke()
            }
        }
    }
}
