pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
import Qemi.Profile
import Qemi.Home
// The sidebar: the logo, one row per menu entry (Buy Books is not drawn; Videos is the
// collapsible video entry) and "Powered By QEMI" at the bottom.
Rectangle {
    id: sidebar

    required property HomeController home

    color: AppColors.appPrimaryColor

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 6 + 25
        spacing: 0

        HomeLogoComponent {
            Layout.topMargin: 8
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(170, sidebar.width - 16)
            Layout.preferredHeight: Layout.preferredWidth
        }
        Item { Layout.preferredHeight: 16 }

        ListView {
            id: entries
            objectName: "sidebarEntries"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // The entries (and the open Videos entry with its open categories) stay when the
            // menu's selection changes: only the entries whose mark changed are redrawn.
            model: sidebar.home.sidebarMenu
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: Item {
                id: entry
                required property int index
                required property int entryId
                required property string title
                required property string iconImage
                required property bool isSelected
                required property bool expands
                required property bool hidden
                readonly property bool isVideos: expands
                objectName: "sidebarEntry"
                width: entries.width
                height: hidden ? 0 : isVideos ? videoButton.implicitHeight : 56
                visible: !hidden

                // The Videos entry opens onto the course categories and their lectures.
                ExpandableVideoButton {
                    id: videoButton
                    visible: entry.isVideos
                    width: parent.width
                    height: implicitHeight
                    title: entry.title
                    catalogue: sidebar.home.catalogue
                    categories: sidebar.home.catalogue.videoCategories
                    isSelected: entry.isSelected
                    expanded: sidebar.home.videoExpansionExpanded
                    onToggled: (open) => sidebar.home.toggleVideoExpansion(open)
                }

                Rectangle {
                    objectName: "selectedBand"
                    anchors.fill: row
                    visible: entry.isSelected && !entry.isVideos
                    color: AppColors.assignmentRedColor
                    radius: 10
                    // Square on the right: the band runs into the sidebar's edge.
                    Rectangle {
                        anchors.right: parent.right
                        width: parent.radius
                        height: parent.height
                        color: parent.color
                    }
                }

                RowLayout {
                    id: row
                    visible: !entry.isVideos
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 52
                    spacing: 14
                    Image {
                        Layout.leftMargin: 14
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        source: "qrc:/assets/icons/" + entry.iconImage + ".png"
                        sourceSize.width: 48
                        sourceSize.height: 48
                    }
                    Text {
                        objectName: "sidebarEntryTitle"
                        Layout.fillWidth: true
                        text: entry.title
                        elide: Text.ElideRight
                        color: "white"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 16
                        font.weight: entry.isSelected ? Font.DemiBold : Font.Normal
                    }
                }

                AppClickArea {
                    objectName: "sidebarEntryButton"
                    anchors.fill: row
                    enabled: !entry.isVideos
                    focusRing.radius: 10
                    Accessible.name: entry.title
                    Accessible.selected: entry.isSelected
                    onActivated: sidebar.home.updateSidebarMenu(
                                     entry.entryId, sidebar.home.sidebarMenu.get(entry.index))
                    // Tab onto an entry below the fold brings it into view.
                    onActiveFocusChanged: if (activeFocus)
                                              entries.positionViewAtIndex(entry.index,
                                                                          ListView.Contain)
                }
            }
        }
    }

    Text {
        objectName: "poweredBy"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        height: 25
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        text: "Powered By QEMI"
        color: "white"
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
    }
}
