import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
// Offers a newer version when the update feed has one: its release notes, then "Download" saves
// the installer with progress and says where it went (where the system runs installers, the
// installer starts and the program quits).
AppConfirmDialog {
    id: dialog

    readonly property int downloadState: Updater.downloadState

    title: "Update available"
    message: "QEMI " + Updater.availableVersion + " is available. Download it now?"
    confirmText: downloadState === Updater.Failed ? "Try again" : "Download"
    cancelText: downloadState === Updater.Saved ? "Close" : "Cancel"
    confirmVisible: downloadState !== Updater.Saved
    confirmEnabled: downloadState !== Updater.Downloading
    closeOnConfirm: false
    iconSource: "qrc:/assets/images/qemi_icon.png"
    closePolicy: downloadState === Updater.Downloading ? Popup.NoAutoClose
                                               : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onConfirmed: Updater.download()
    onCancelled: Updater.cancelDownload()

    details: Component {
        ColumnLayout {
            spacing: 12

            ScrollView {
                id: notesView
                objectName: "releaseNotes"
                visible: Updater.releaseNotes !== ""
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(notes.implicitHeight, 160)
                clip: true
                contentWidth: availableWidth
                Text {
                    id: notes
                    width: notesView.availableWidth
                    text: Updater.releaseNotes
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodyMedium
                    color: "#555555"
                }
            }

            ProgressBar {
                objectName: "downloadProgress"
                visible: Updater.downloadState === Updater.Downloading
                Layout.fillWidth: true
                indeterminate: Updater.downloadProgress < 0
                value: Math.max(0, Updater.downloadProgress)
            }

            Text {
                objectName: "downloadStatus"
                visible: text !== ""
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.bodyMedium
                color: Updater.downloadState === Updater.Failed ? AppColors.assignmentRedColor
                                                               : "#333333"
                text: Updater.downloadState === Updater.Downloading
                      ? (Updater.downloadProgress < 0
                         ? "Downloading..."
                         : "Downloading... " + Math.round(Updater.downloadProgress * 100) + " %")
                      : Updater.downloadState === Updater.Saved
                        ? "The installer was saved to " + Updater.savedPath
                        : Updater.downloadState === Updater.Failed ? Updater.failureText : ""
            }
        }
    }
}
