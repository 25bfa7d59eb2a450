import QtQuick
import Qemi.Core
import Qemi.Widgets
// A clickable area that a keyboard and a screen reader can use as well: Tab reaches it, Enter,
// Return and Space activate it, a screen reader sees a button by its Accessible.name (which the
// owner sets) and can press it. A click and a key both emit activated.
MouseArea {
    id: area

    // Drawn round the area while it holds keyboard focus; the owner may round or hide it.
    property alias focusRing: ring

    signal activated()

    activeFocusOnTab: enabled
    cursorShape: Qt.PointingHandCursor
    onClicked: area.activated()

    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.onPressAction: area.activated()

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                || event.key === Qt.Key_Space) {
            event.accepted = true;
            area.activated();
        }
    }

    FocusRing {
        id: ring
    }
}
