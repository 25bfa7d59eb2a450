import QtQuick
import Qemi.Widgets
// "Try again" under a failure state: asks again for what could not be loaded. Drawn as the
// bordered button of the tables, at the size of the state's text.
AppBorderButton {
    text: "Try again"
}
