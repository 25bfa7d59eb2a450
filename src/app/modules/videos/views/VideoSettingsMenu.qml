pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// The speed menu: a white panel of four entries; tapping one closes the menu, then sets the
// player's rate. The current rate is not marked. Destroys itself once closed.
Popup {
    id: menu

    property VideoPlayer player

    readonly property var entries: [
        { label: "Play video at 1.25x", rate: 1.25 },
        { label: "Play video at 1.5x", rate: 1.5 },
        { label: "Play video at 2x", rate: 2.0 },
        { label: "Normal", rate: 1.0 }
    ]

    objectName: "videoSettingsMenu"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 350
    padding: 16
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: destroy()

    Overlay.modal: Rectangle { color: "#8a000000" }
    background: Rectangle {
        color: "white"
        radius: 15
    }

    // The popup's only child: the popup takes its size.
    Column {
        spacing: 0
        Repeater {
            model: menu.entries
            delegate: Rectangle {
                id: entry
                required property var modelData
                objectName: "videoSpeedEntry"
                width: menu.availableWidth
                height: 48
                color: entryArea.containsMouse ? "#f0f1f4" : "white"
                radius: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    text: entry.modelData.label
                    color: "#1c1b1f"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.bodyMedium
                }
                AppClickArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: entry.modelData.label
                    onActivated: {
                        const player = menu.player;
                        const rate = entry.modelData.rate;
                        menu.close();
                        if (player) {
                            player.rate = rate;
                        }
                    }
                }
            }
        }
    }
}
