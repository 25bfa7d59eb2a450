import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// Offers a newer version when the update feed has one.
AppConfirmDialog {
    id: dialog
    title: "Update available"
    message: "QEMI " + Updater.availableVersion + " is available. Download it now?"
    confirmText: "Download"
    iconSource: "qrc:/assets/images/qemi_icon.png"
    onConfirmed: Updater.openDownload()
}
