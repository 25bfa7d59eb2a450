import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
// "Exit App?": Cancel closes the dialog, Exit closes it and then the application.
AppConfirmDialog {
    title: "Exit App?"
    message: "Are you sure you want to exit the app?"
    confirmText: "Exit"
    onConfirmed: Utils.exitApp()
}
