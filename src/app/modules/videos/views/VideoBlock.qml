import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// The video block: a player's picture with the watermark and the desktop controls, centred in
// its box. The video screen shows the course player in one (no close button, with the
// watermark) and the full-screen dialog in another (with the red close button); the home page
// shows the welcome player in one with the control set's own full-screen button.
//
// Full screen: a double click (and, with ownFullScreenButton, the bar's button) toggles the
// player's own full-screen mode, which shows the picture over the whole window with a red seek
// bar. Otherwise the bar's button opens the full-screen dialog, or closes it from inside.
Item {
    id: block

    property VideoPlayer player
    property bool withCloseButton: false
    property bool showWatermark: false
    // The bar's full-screen button is the control set's own (the welcome block).
    property bool ownFullScreenButton: false
    // VideoSurface.FitWidth (the video screen) or VideoSurface.Cover (the welcome block).
    property int fillMode: VideoSurface.FitWidth
    property bool ownFullScreen: false

    // The block inside the full-screen dialog asks its dialog to close.
    signal closeRequested()

    required property VideoPlaybackController playback
    readonly property bool dialogShowsPicture: !withCloseButton && !ownFullScreenButton
                                               && playback.isFullScreen

    function openSettings() {
        const menu = settingsMenu.createObject(Overlay.overlay, { player: block.player }) as VideoSettingsMenu;
        menu.open();
    }

    function fullScreenPressed(fromOwnMode) {
        if (fromOwnMode || block.ownFullScreenButton) {
            block.ownFullScreen = !block.ownFullScreen;
        } else if (block.playback.isFullScreen) {
            block.closeRequested();
        } else {
            block.playback.setFullScreen(true);
            // Made from its file at run time: the dialog holds a video block itself.
            const dialog = Qt.createComponent("FullScreenVideoDialog.qml");
            const opened = dialog.createObject(Overlay.overlay,
                    { player: block.player, playback: block.playback }) as FullScreenVideoDialog;
            opened.open();
        }
    }

    function leaveOrClose() {
        if (block.ownFullScreen) {
            block.ownFullScreen = false;
        } else if (block.withCloseButton) {
            block.closeRequested();
        }
    }

    objectName: "videoBlock"

    VideoStage {
        id: inline
        anchors.centerIn: parent
        width: parent.width
        height: parent.height
        player: block.player
        showWatermark: block.showWatermark
        fillMode: block.fillMode
        surfaceHidden: block.ownFullScreen || block.dialogShowsPicture
        fullScreenButtonExits: block.withCloseButton
        onSettingsClicked: block.openSettings()
        onFullScreenClicked: block.fullScreenPressed(false)
        onToggleOwnFullScreen: block.ownFullScreen = !block.ownFullScreen
        onEscapePressed: block.leaveOrClose()
    }

    Item {
        objectName: "videoCloseButton"
        visible: block.withCloseButton
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 20
        anchors.rightMargin: 20
        width: 28
        height: 28
        z: 2
        PlayerIcon {
            anchors.fill: parent
            name: "close"
            color: AppColors.appRedColor
        }
        AppClickArea {
            anchors.fill: parent
            Accessible.name: "Close video"
            onActivated: block.closeRequested()
        }
    }

    // The player's own full-screen mode.
    Popup {
        id: ownMode
        objectName: "videoOwnFullScreen"
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        visible: block.ownFullScreen
        onOpened: (contentItem as VideoStage).controls.forceActiveFocus()
        onClosed: block.ownFullScreen = false
        background: Rectangle { color: "black" }
        contentItem: VideoStage {
            objectName: "ownFullScreenStage"
            player: block.player
            showWatermark: block.showWatermark
            fillMode: VideoSurface.FitWidth
            fullScreenMode: true
            surfaceHidden: !ownMode.visible
            showSettings: block.ownFullScreenButton
            showFullScreenButton: block.ownFullScreenButton
            fullScreenButtonExits: true
            onSettingsClicked: block.openSettings()
            onFullScreenClicked: block.fullScreenPressed(true)
            onToggleOwnFullScreen: block.ownFullScreen = false
            onEscapePressed: block.ownFullScreen = false
        }
    }

    Component {
        id: settingsMenu
        VideoSettingsMenu {}
    }
}
