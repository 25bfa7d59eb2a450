import QtQuick

// A white control icon of the player's button bar, drawn once per name and size.
//   PlayerIcon { name: "play" }   // play, pause, volume, mute, rewind, forward, settings,
//                                 // fullscreen, fullscreenExit, close
Canvas {
    id: icon

    property string name: "play"
    property color color: "white"

    implicitWidth: 28
    implicitHeight: 28
    renderStrategy: Canvas.Immediate
    onNameChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const c = getContext("2d");
        const s = Math.min(width, height) / 24; // drawn on a 24-unit grid
        c.reset();
        c.save();
        c.translate((width - 24 * s) / 2, (height - 24 * s) / 2);
        c.scale(s, s);
        c.fillStyle = icon.color;
        c.strokeStyle = icon.color;
        c.lineWidth = 2;
        c.lineCap = "round";
        c.lineJoin = "round";
        c.beginPath();
        switch (icon.name) {
        case "play":
            c.moveTo(8, 5); c.lineTo(19, 12); c.lineTo(8, 19); c.closePath(); c.fill();
            break;
        case "pause":
            c.rect(6, 5, 4, 14); c.rect(14, 5, 4, 14); c.fill();
            break;
        case "volume":
        case "mute":
            c.moveTo(3, 9); c.lineTo(7, 9); c.lineTo(12, 4); c.lineTo(12, 20); c.lineTo(7, 15);
            c.lineTo(3, 15); c.closePath(); c.fill();
            c.beginPath();
            if (icon.name === "volume") {
                c.arc(12, 12, 4.5, -Math.PI / 4, Math.PI / 4); c.stroke();
                c.beginPath(); c.arc(12, 12, 8, -Math.PI / 4, Math.PI / 4); c.stroke();
            } else {
                c.moveTo(15, 9); c.lineTo(21, 15); c.moveTo(21, 9); c.lineTo(15, 15); c.stroke();
            }
            break;
        case "rewind":
        case "forward":
            if (icon.name === "forward") {
                c.translate(24, 0); c.scale(-1, 1);
            }
            c.arc(12, 13, 8, -Math.PI * 0.5, Math.PI * 1.25, true); c.stroke();
            c.beginPath(); c.moveTo(12, 1.5); c.lineTo(7.5, 5); c.lineTo(12, 8.5); c.closePath();
            c.fill();
            if (icon.name === "forward") {
                c.translate(24, 0); c.scale(-1, 1);
            }
            c.font = "bold 7px sans-serif";
            c.textAlign = "center";
            c.textBaseline = "middle";
            c.fillText("10", 12, 13.5);
            break;
        case "settings":
            for (let i = 0; i < 8; ++i) {
                const a = i * Math.PI / 4;
                c.save(); c.translate(12, 12); c.rotate(a); c.rect(-1.8, -10, 3.6, 4); c.restore();
            }
            c.fill();
            c.beginPath(); c.arc(12, 12, 6.5, 0, Math.PI * 2); c.lineWidth = 3; c.stroke();
            break;
        case "fullscreen":
            c.moveTo(4, 9); c.lineTo(4, 4); c.lineTo(9, 4);
            c.moveTo(15, 4); c.lineTo(20, 4); c.lineTo(20, 9);
            c.moveTo(20, 15); c.lineTo(20, 20); c.lineTo(15, 20);
            c.moveTo(9, 20); c.lineTo(4, 20); c.lineTo(4, 15);
            c.stroke();
            break;
        case "fullscreenExit":
            c.moveTo(4, 9); c.lineTo(9, 9); c.lineTo(9, 4);
            c.moveTo(15, 4); c.lineTo(15, 9); c.lineTo(20, 9);
            c.moveTo(20, 15); c.lineTo(15, 15); c.lineTo(15, 20);
            c.moveTo(9, 20); c.lineTo(9, 15); c.lineTo(4, 15);
            c.stroke();
            break;
        case "close":
            c.lineWidth = 3;
            c.moveTo(5, 5); c.lineTo(19, 19); c.moveTo(19, 5); c.lineTo(5, 19); c.stroke();
            break;
        }
        c.restore();
    }
}
