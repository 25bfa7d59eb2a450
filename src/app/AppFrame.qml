import QtQuick
import QtQuick.Dialogs
import Qemi.Core
import Qemi.Widgets
// The application frame inside the window: the navigator inside a BaseWidget, the toast host,
// the application dialogs and the back keys. The window builds it once its first frame is on
// screen.
Item {
    id: frame

    // Asks every page to rebuild when the student retries (given by the application frame).
    required property ApiInterfaceController apiInterface

    // An update offered before the frame was built is offered now.
    Component.onCompleted: {
        if (Updater.availableVersion !== "")
            updateDialog.active = true
    }

    BaseWidget {
        id: base
        anchors.fill: parent
        apiInterface: frame.apiInterface

        content: Component {
            NavigatorView {
                objectName: "rootNavigator"
                navigatorId: 0
            }
        }
    }

    // The back action: the page may answer it (the sign-in screen shows the exit dialog);
    // otherwise the top page is popped.
    function goBack() {
        const navigator = base.contentItem as NavigatorView
        const host = navigator ? navigator.currentItem as PageHost : null
        if (host && host.handleBack())
            return
        Navigator.back(0)
    }

    // The platform's back keys: Alt+Left and the keyboard's Back key. A key bound twice arrives
    // as an ambiguous activation, which goes back as well.
    Shortcut {
        sequences: ["Alt+Left", "Back"]
        onActivated: frame.goBack()
        onActivatedAmbiguously: frame.goBack()
    }

    ToastHost {
        anchors.fill: parent
    }

    // Dialogs are built when first needed, so they cost nothing at start.
    Loader {
        id: exitDialog
        active: false
        sourceComponent: ExitAppDialog {
            objectName: "exitAppDialog"
        }
        onLoaded: (item as ExitAppDialog).open()
    }

    Loader {
        id: updateDialog
        active: false
        sourceComponent: UpdateDialog {
            objectName: "updateDialog"
        }
        onLoaded: (item as UpdateDialog).open()
    }

    Connections {
        target: Utils
        function onExitAppDialogRequested() {
            if (exitDialog.item)
                (exitDialog.item as ExitAppDialog).open()
            else
                exitDialog.active = true
        }
    }

    Connections {
        target: Updater
        function onUpdateAvailable() {
            if (updateDialog.item)
                (updateDialog.item as UpdateDialog).open()
            else
                updateDialog.active = true
        }
    }

    // The platform's file dialog, for whatever feature asks the FilePicker for a file. Each
    // question sets its title, filters and folder before the dialog opens, so an opening never
    // shows what an earlier question asked.
    Loader {
        id: fileDialog
        active: false
        sourceComponent: FileDialog {
            objectName: "fileDialog"
            fileMode: FileDialog.OpenFile
            onAccepted: FilePicker.choose(selectedFile)
            onRejected: FilePicker.cancel()
        }
    }

    Connections {
        target: FilePicker
        function onRequested() {
            fileDialog.active = true
            const dialog = fileDialog.item as FileDialog
            dialog.title = FilePicker.title
            dialog.nameFilters = FilePicker.nameFilters
            dialog.currentFolder = FilePicker.folder
            dialog.open()
        }
    }
}
