import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// A player's picture with, above it, the watermark (when asked for) and the desktop controls.
// The video block shows one inline and one in the player's own full-screen mode.
Item {
    id: stage

    property VideoPlayer player
    property bool showWatermark: false
    property int fillMode: VideoSurface.FitWidth
    // The player's own full-screen mode: red seek bar, and the host's full-screen bar.
    property bool fullScreenMode: false
    property bool showSettings: true
    property bool showFullScreenButton: true
    property bool fullScreenButtonExits: false
    // The picture is shown elsewhere meanwhile (the full-screen dialog): no frames for this one.
    property bool surfaceHidden: false
    readonly property alias controls: controlSet
    readonly property var videoController: player ? player.videoController : null
    readonly property bool openGL: !!videoController && videoController.usesOpenGL

    signal settingsClicked()
    signal fullScreenClicked()
    signal toggleOwnFullScreen()
    signal escapePressed()

    clip: true

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoSurface {
        objectName: "videoSurface"
        anchors.fill: parent
        visible: !stage.surfaceHidden && !stage.openGL
        controller: stage.openGL ? null : stage.videoController
        fillMode: stage.fillMode
    }

    Loader {
        id: glSurface
        anchors.fill: parent
        active: stage.openGL && !stage.surfaceHidden
        sourceComponent: GlVideoSurface {}
    }
    Binding {
        target: glSurface.item
        property: "controller"
        value: stage.videoController
        when: glSurface.item !== null
    }

    Loader {
        anchors.fill: parent
        active: stage.showWatermark
        sourceComponent: Watermark { host: "video" }
    }

    VideoControls {
        id: controlSet
        player: stage.player
        fullScreenMode: stage.fullScreenMode
        showSettings: stage.showSettings
        showFullScreenButton: stage.showFullScreenButton
        fullScreenButtonExits: stage.fullScreenButtonExits
        onSettingsClicked: stage.settingsClicked()
        onFullScreenClicked: stage.fullScreenClicked()
        onToggleOwnFullScreen: stage.toggleOwnFullScreen()
        onEscapePressed: stage.escapePressed()
    }
}
