import QtQuick
import Qemi.Core
// The landing screen's first words, centred on its page: shown until the session check begins.
Text {
    anchors.centerIn: parent
    width: parent ? parent.width - 32 : 0
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    text: "Please wait while we check for Authorization session!"
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.titleMedium
}
