import QtQuick
import Qemi.Core
// The keyboard focus mark every control shares: a 2-pixel outline in the accent colour over the
// edge of its parent. A plain item takes focus only from Tab, so its active focus is shown; a
// Quick Controls control passes its visualFocus (true for Tab and Backtab, not for a click).
Rectangle {
    property bool shown: parent ? parent.activeFocus : false

    anchors.fill: parent
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: AppColors.assignmentBlueColor
    visible: shown
    z: 100
}
