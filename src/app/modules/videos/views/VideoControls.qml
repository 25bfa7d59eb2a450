pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// The desktop controls over a video: a seek bar above a 56-pixel button bar of 28-pixel white
// buttons. They appear while the pointer moves over the video and hide 3 seconds after it
// stops. A double click asks for the player's own full-screen mode. Keys: space plays or
// pauses, left and right seek, up and down change the volume, Escape leaves full screen.
//
// Which buttons the bar holds is the host's choice: play/pause, volume, elapsed / total,
// rewind and forward always; then, after a flexible space, settings and the full-screen button
// when asked for.
FocusScope {
    id: controls

    property VideoPlayer player
    // The player's own full-screen mode: the seek bar turns red.
    property bool fullScreenMode: false
    property bool showSettings: true
    property bool showFullScreenButton: true
    // The full-screen button leaves full screen (its icon says so).
    property bool fullScreenButtonExits: false
    property bool controlsShown: false

    signal settingsClicked()
    signal fullScreenClicked()
    signal toggleOwnFullScreen()
    signal escapePressed()

    readonly property color seekColor: fullScreenMode ? "#f44336" : "#2196f3"
    readonly property real keySeekSeconds: 5
    readonly property real volumeStep: 5

    function reveal() {
        controls.controlsShown = true;
        hideTimer.restart();
    }

    function clock(seconds) {
        const s = Math.max(0, Math.floor(seconds || 0));
        const h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60, r = s % 60;
        const two = (n) => (n < 10 ? "0" : "") + n;
        return (h > 0 ? h + ":" : "") + two(m) + ":" + two(r);
    }

    objectName: "videoControls"
    anchors.fill: parent
    focus: true
    // Tab reaches the player even while its bar is hidden: the bar shows, the next Tab goes to
    // its buttons, and the keys above work from here.
    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: "Video player"
    // The focus came with Tab or Shift+Tab (the key's release reaches the item it moved to):
    // only then the focus mark shows, not when the window hands the player its focus.
    property bool tabbedIn: false
    onActiveFocusChanged: {
        if (activeFocus)
            controls.reveal();
        else
            controls.tabbedIn = false;
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
            controls.tabbedIn = true;
    }

    FocusRing {
        radius: 0
        shown: controls.tabbedIn && controls.Window.activeFocusItem === controls
    }

    // A button of the bar holds the keyboard focus: the bar stays.
    property bool keyboardInside: false

    Timer {
        id: hideTimer
        interval: 3000
        onTriggered: {
            if (controls.keyboardInside)
                restart();
            else
                controls.controlsShown = false;
        }
    }

    MouseArea {
        objectName: "videoPointerArea"
        anchors.fill: parent
        hoverEnabled: true
        onPositionChanged: controls.reveal()
        onEntered: controls.reveal()
        onPressed: {
            controls.tabbedIn = false;
            controls.forceActiveFocus();
            controls.reveal();
        }
        onDoubleClicked: controls.toggleOwnFullScreen()
        onWheel: (wheel) => {
            if (controls.player) {
                controls.player.volume += wheel.angleDelta.y > 0 ? controls.volumeStep
                                                                 : -controls.volumeStep;
            }
            controls.reveal();
        }
    }

    Keys.onPressed: (event) => {
        const p = controls.player;
        if (!p) {
            return;
        }
        switch (event.key) {
        case Qt.Key_Space:
            p.playOrPause();
            break;
        case Qt.Key_Left:
            p.seek(Math.max(0, p.position - controls.keySeekSeconds));
            break;
        case Qt.Key_Right:
            p.seek(p.position + controls.keySeekSeconds);
            break;
        case Qt.Key_Up:
            p.volume += controls.volumeStep;
            break;
        case Qt.Key_Down:
            p.volume -= controls.volumeStep;
            break;
        case Qt.Key_Escape:
            controls.escapePressed();
            break;
        default:
            return;
        }
        event.accepted = true;
        controls.reveal();
    }

    // An icon-only button: its name is what a screen reader says ("Play", "Rewind 10
    // seconds"). Keyboard focus on it shows the bar and keeps it shown.
    component ControlButton: Item {
        id: button
        property string icon
        property string name
        signal clicked()
        width: 40
        height: 56
        PlayerIcon {
            anchors.centerIn: parent
            width: 28
            height: 28
            name: button.icon
        }
        AppClickArea {
            id: area
            anchors.fill: parent
            Accessible.name: button.name
            onActivated: {
                button.clicked();
                controls.reveal();
            }
            onActiveFocusChanged: {
                controls.keyboardInside = activeFocus;
                if (activeFocus)
                    controls.reveal();
            }
        }
    }

    Item {
        id: panel
        objectName: "videoControlBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 56 + seek.height
        visible: controls.controlsShown

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#00000000" }
                GradientStop { position: 1.0; color: "#99000000" }
            }
        }

        // Seek bar: the played part and the thumb in the seek colour.
        Item {
            id: seek
            objectName: "videoSeekBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            height: 16
            activeFocusOnTab: true
            Accessible.role: Accessible.Slider
            Accessible.name: "Seek"
            Accessible.focusable: true
            onActiveFocusChanged: {
                controls.keyboardInside = activeFocus;
                if (activeFocus)
                    controls.reveal();
            }
            FocusRing {
                anchors.margins: -2
                radius: 4
            }
            readonly property real fraction: controls.player && controls.player.duration > 0
                ? Math.min(1, controls.player.position / controls.player.duration) : 0

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 3
                color: "#66ffffff"
            }
            Rectangle {
                objectName: "videoSeekPlayed"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width * seek.fraction
                height: 3
                color: controls.seekColor
            }
            Rectangle {
                x: parent.width * seek.fraction - width / 2
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                radius: 6
                color: controls.seekColor
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                function seekTo(x) {
                    if (controls.player && controls.player.duration > 0) {
                        controls.player.seek(Math.max(0, Math.min(1, x / width))
                                             * controls.player.duration);
                    }
                    controls.reveal();
                }
                onPressed: (mouse) => seekTo(mouse.x)
                onPositionChanged: (mouse) => { if (pressed) seekTo(mouse.x); }
            }
        }

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            height: 56

            ControlButton {
                objectName: "videoPlayPause"
                icon: controls.player && controls.player.playing ? "pause" : "play"
                name: icon === "pause" ? "Pause" : "Play"
                onClicked: if (controls.player) controls.player.playOrPause()
            }
            ControlButton {
                id: volumeButton
                objectName: "videoVolume"
                icon: controls.player && controls.player.volume > 0 ? "volume" : "mute"
                name: icon === "volume" ? "Mute" : "Unmute"
                property real before: 100
                onClicked: {
                    if (!controls.player) {
                        return;
                    }
                    if (controls.player.volume > 0) {
                        before = controls.player.volume;
                        controls.player.volume = 0;
                    } else {
                        controls.player.volume = before;
                    }
                }
                HoverHandler { id: volumeHover }
            }
            Slider {
                id: volumeSlider
                objectName: "videoVolumeSlider"
                anchors.verticalCenter: parent.verticalCenter
                width: volumeHover.hovered || sliderHover.hovered || pressed ? 80 : 0
                visible: width > 0
                from: 0
                to: 100
                value: controls.player ? controls.player.volume : 0
                Accessible.name: "Volume"
                onMoved: if (controls.player) controls.player.volume = value
                HoverHandler { id: sliderHover }
            }
            Text {
                objectName: "videoPositionText"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 8
                rightPadding: 8
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                text: controls.player ? controls.clock(controls.player.position) + " / "
                                        + controls.clock(controls.player.duration)
                                      : "00:00 / 00:00"
            }
            ControlButton {
                objectName: "videoRewind"
                icon: "rewind"
                name: "Rewind 10 seconds"
                onClicked: if (controls.player) controls.player.rewind()
            }
            ControlButton {
                objectName: "videoForward"
                icon: "forward"
                name: "Forward 10 seconds"
                onClicked: if (controls.player) controls.player.forward()
            }
            Item {
                // The flexible space.
                height: 1
                width: Math.max(0, parent.width - x - (settingsButton.visible ? 40 : 0)
                                - (fullScreenButton.visible ? 40 : 0))
            }
            ControlButton {
                id: settingsButton
                objectName: "videoSettings"
                icon: "settings"
                name: "Playback speed"
                visible: controls.showSettings
                onClicked: controls.settingsClicked()
            }
            ControlButton {
                id: fullScreenButton
                objectName: "videoFullScreen"
                icon: controls.fullScreenButtonExits ? "fullscreenExit" : "fullscreen"
                name: controls.fullScreenButtonExits ? "Exit full screen" : "Full screen"
                visible: controls.showFullScreenButton
                onClicked: controls.fullScreenClicked()
            }
        }
    }
}
