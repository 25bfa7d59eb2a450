import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// The course video over the whole window: the same picture, controls and watermark as the
// video screen, with the red close button. However it closes (its close button, its full-screen
// button, Escape), the home controller's full-screen flag returns to false. Destroys itself
// once closed.
Popup {
    id: dialog

    property VideoPlayer player
    required property VideoPlaybackController playback

    objectName: "fullScreenVideoDialog"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: "black" }

    // The keys go to the dialog's own controls (Escape closes it).
    onOpened: contentItem.forceActiveFocus()
    onClosed: {
        dialog.playback.setFullScreen(false);
        destroy();
    }

    contentItem: VideoBlock {
        objectName: "fullScreenVideoBlock"
        player: dialog.player
        playback: dialog.playback
        withCloseButton: true
        showWatermark: true
        onCloseRequested: dialog.close()
    }
}
