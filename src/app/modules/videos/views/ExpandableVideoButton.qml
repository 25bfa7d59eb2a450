pragma ComponentBehavior: Bound
import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
// The sidebar's "Videos" entry: a collapsible entry whose children are the course categories,
// each opening onto its lectures. Opening the entry shows the video screen (SetVideo); closing it
// fires CollapseExpansionTile. Its owner keeps whether it is open (expanded) and hears toggled.
// Picking a lecture plays it without navigating.
Item {
    id: button

    property string title: "Videos"
    // The course categories (the catalogue's videoCategories).
    property VideoCategoryListModel categories: null
    property bool isSelected: false
    required property VideoCatalogueController catalogue
    property bool expanded: false
    property real openness: expanded ? 1 : 0

    // The student opened (true) or closed (false) the entry.
    signal toggled(bool open)

    objectName: "expandableVideoButton"
    implicitHeight: 56 + (openness > 0 ? children_.implicitHeight * openness : 0)
    clip: true

    Behavior on openness {
        NumberAnimation {
            duration: 200
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]
        }
    }

    Rectangle {
        objectName: "selectedBand"
        visible: button.isSelected
        y: 4
        width: parent.width
        height: 52
        color: AppColors.assignmentRedColor
        radius: 6
        Rectangle {
            anchors.right: parent.right
            width: parent.radius
            height: parent.height
            color: parent.color
        }
    }

    Item {
        id: entry
        objectName: "videosEntryHeader"
        // In a narrow sidebar the chevron would leave the title no room at all: it gives way,
        // and the title is cut as the other entries' titles are.
        readonly property bool chevronShown: width >= 52 + 48 + 36
        y: 4
        width: parent.width
        height: 52

        Image {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            sourceSize.width: 48
            sourceSize.height: 48
            source: "qrc:/assets/icons/video_icon.png"
        }
        Text {
            objectName: "sidebarEntryTitle"
            x: 14 + 24 + 14
            width: Math.max(0, parent.width - x - (entry.chevronShown ? 36 : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            elide: Text.ElideRight
            color: "white"
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
            font.weight: button.isSelected ? Font.DemiBold : Font.Normal
        }
        Image {
            objectName: "videosEntryChevron"
            visible: entry.chevronShown
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            source: button.expanded ? "qrc:/assets/icons/ui/expand_less_white.png"
                                    : "qrc:/assets/icons/ui/expand_more_white.png"
        }
        AppClickArea {
            objectName: "videosEntryButton"
            anchors.fill: parent
            focusRing.radius: 10
            Accessible.name: button.title
            Accessible.role: Accessible.ButtonMenu
            Accessible.checkable: true
            Accessible.checked: button.expanded
            onActivated: button.toggled(!button.expanded)
        }
    }

    Column {
        id: children_
        y: 56
        width: parent.width - 8
        visible: button.openness > 0

        Repeater {
            // A category's tile stays (open or closed) when its lectures arrive: only its row
            // changes.
            model: button.categories

            Item {
                id: holder
                required property int index
                required property string title
                required property int categoryId
                required property int batchId
                required property var videos
                width: children_.width
                height: tile.implicitHeight + 12

                CustomExpansionTile {
                    id: tile
                    objectName: "sidebarCategoryTile"
                    y: 12
                    width: parent.width
                    headerColor: AppColors.assignmentRedColor
                    textColor: "white"
                    title: holder.title
                    onToggle: button.catalogue.getCategoryWiseVideos(holder.categoryId,
                                                                      holder.batchId,
                                                                      holder.index)

                    Repeater {
                        model: holder.videos
                        LectureRow {
                            required property var modelData
                            video: modelData
                            catalogue: button.catalogue
                            onPicked: button.catalogue.setCurrentVideo(video)
                        }
                    }
                }
            }
        }
    }
}
