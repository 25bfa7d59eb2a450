import QtQuick
import Qemi.Core
import Qemi.Widgets
// The student's picture in a circle with a 2-pixel primary border: the newly picked picture, the
// placeholder while the portal has none, or the portal's picture.
Item {
    id: avatar

    property real padding: 0
    // The picture to show (the owner passes the profile's avatar).
    property url source

    implicitWidth: 60
    implicitHeight: 60

    Accessible.role: Accessible.Graphic
    Accessible.name: "Profile picture"
    Accessible.focusable: activeFocusOnTab

    Canvas {
        id: canvas
        anchors.fill: parent
        property url loaded

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const c = width / 2
            const inner = c - 2 - avatar.padding
            ctx.save()
            ctx.beginPath()
            ctx.arc(c, c, inner, 0, 2 * Math.PI)
            ctx.closePath()
            ctx.clip()
            if (String(loaded) !== "" && isImageLoaded(loaded))
                ctx.drawImage(loaded, c - inner, c - inner, inner * 2, inner * 2)
            ctx.restore()
            ctx.beginPath()
            ctx.arc(c, c, c - 1, 0, 2 * Math.PI)
            ctx.lineWidth = 2
            ctx.strokeStyle = AppColors.appPrimaryColor
            ctx.stroke()
        }
        onImageLoaded: requestPaint()
        onWidthChanged: requestPaint()
    }

    function load() {
        if (String(canvas.loaded) !== "")
            canvas.unloadImage(canvas.loaded)
        canvas.loaded = avatar.source
        if (String(avatar.source) !== "")
            canvas.loadImage(avatar.source)
        canvas.requestPaint()
    }
    onSourceChanged: load()
    Component.onCompleted: load()
}
