import QtQuick
import Qemi.Core
import Qemi.Landing
// The program's one window, titled "QEMI", with the theme. Its first frame shows the landing
// screen's first words on their own; the application frame (AppFrame.qml: the navigator, the
// toasts, the dialogs, the back keys) is built once that frame is on screen, so the window
// shows as soon as a window can. The window is a plain one: the controls, their style and their
// templates load with the frame, and they draw in the application font (Nunito Sans, set before
// the window is made) as they would inside an ApplicationWindow.
Window {
    id: window

    // Builds the frame (once), with the ApiInterfaceController that asks every page to rebuild
    // when the student retries; false when it could not be built.
    function buildFrame(apiInterface) {
        if (frameLoader.status === Loader.Null)
            frameLoader.setSource("AppFrame.qml", { apiInterface: apiInterface })
        return frameLoader.status === Loader.Ready
    }

    title: "QEMI"
    visible: true
    width: AppSettings.initialWindowSize.width
    height: AppSettings.initialWindowSize.height
    minimumWidth: 360
    minimumHeight: 480
    color: AppTheme.scaffoldBackgroundColor

    onWidthChanged: ScreenScale.windowWidth = width
    onHeightChanged: ScreenScale.windowHeight = height
    Component.onCompleted: {
        ScreenScale.windowWidth = width
        ScreenScale.windowHeight = height
    }

    // What the landing screen shows first, in its place, until the frame shows the screen.
    LandingNotice {
        objectName: "firstFrameNotice"
        visible: frameLoader.status !== Loader.Ready
    }

    Loader {
        id: frameLoader
        objectName: "applicationFrame"
        anchors.fill: parent
    }
}
