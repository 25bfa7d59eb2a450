pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Assignments
// The assignments page: the line "Submit your tasks before the deadline.", then the indicator
// while the list loads for the first time, the empty state when the last fetch failed, and the
// assignments: a grid of every assignment on a window wider than 600 (three columns when the
// grid is wider than 1100), otherwise the switch "Assigned" / "Submitted" over the chosen list.
Item {
    id: page
    objectName: "assignmentSubView"

    required property AssignmentController controller
    readonly property int loadState: controller ? controller.loadState : LoadState.Loading
    readonly property real windowWidth: ScreenScale.windowWidth > 0 ? ScreenScale.windowWidth
                                                                    : width
    readonly property bool isDesktop: windowWidth > 600
    readonly property bool assigned: controller ? controller.isAssigned : true

    Text {
        id: heading
        objectName: "assignmentHeading"
        width: parent.width
        text: "Submit your tasks before the deadline."
        wrapMode: Text.Wrap
        font.family: AppTheme.fontFamily
        font.pixelSize: 16
        color: AppColors.subHeadingColor
    }

    Item {
        id: region
        anchors.top: heading.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        AppLoadingWidget {
            objectName: "assignmentLoading"
            anchors.centerIn: parent
            visible: page.loadState === LoadState.Loading
        }

        NoAssignments {
            anchors.centerIn: parent
            width: Math.min(parent.width, 420)
            visible: page.loadState === LoadState.Failed
                     || (page.loadState === LoadState.Idle && page.isDesktop && grid.count === 0)
        }

        // _buildDesktopContent: tiles 250 high with 16 between them; the grid reaches 16 past
        // the region's right edge so that its last column ends flush with it.
        GridView {
            id: grid
            objectName: "assignmentGrid"
            anchors.fill: parent
            anchors.rightMargin: -16
            visible: page.loadState === LoadState.Idle && page.isDesktop && count > 0
            readonly property int columns: region.width > 1100 ? 3 : 2
            cellWidth: width / columns
            cellHeight: 250 + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: page.controller ? page.controller.allAssignments : null
            delegate: AssignmentTile {
                width: grid.cellWidth - 16
                height: 250
                fillHeight: true
                controller: page.controller
            }
        }

        // The narrow layout: the switch, and the chosen list under it.
        Item {
            id: narrow
            objectName: "assignmentNarrow"
            anchors.fill: parent
            visible: page.loadState === LoadState.Idle && !page.isDesktop

            // _buildToggleSwitch
            Rectangle {
                id: toggle
                objectName: "assignmentSwitch"
                width: parent.width
                height: 48
                radius: 8
                color: "white"
                Rectangle {
                    objectName: "switchBlock"
                    width: parent.width / 2
                    height: parent.height
                    radius: 8
                    color: AppColors.appPrimaryColor
                    x: page.assigned ? 0 : parent.width / 2
                    Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                }
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: [{ label: "Assigned", value: true }, { label: "Submitted", value: false }]
                        delegate: Item {
                            id: tab
                            required property var modelData
                            width: toggle.width / 2
                            height: toggle.height
                            Text {
                                anchors.centerIn: parent
                                text: tab.modelData.label
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: page.assigned === tab.modelData.value ? "white" : "black"
                            }
                            AppClickArea {
                                objectName: "switch" + tab.modelData.label
                                anchors.fill: parent
                                Accessible.role: Accessible.PageTab
                                Accessible.name: tab.modelData.label
                                Accessible.selected: page.assigned === tab.modelData.value
                                onActivated: page.controller.setAssigned(tab.modelData.value)
                            }
                        }
                    }
                }
            }

            // _buildContent: the chosen list fades in, sliding from the left (assigned) or the
            // right (submitted); a horizontal swipe chooses as the switch does.
            Item {
                id: content
                anchors.top: toggle.bottom
                anchors.topMargin: 12
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                clip: true

                Item {
                    id: mover
                    objectName: "assignmentMover"
                    width: content.width
                    height: content.height

                    AssignmentList {
                        id: assignedList
                        objectName: "assignedList"
                        anchors.fill: parent
                        visible: page.assigned
                        controller: page.controller
                        model: page.controller ? page.controller.assignedAssignments : null
                    }
                    AssignmentList {
                        id: submittedList
                        objectName: "submittedList"
                        anchors.fill: parent
                        visible: !page.assigned
                        controller: page.controller
                        model: page.controller ? page.controller.submittedAssignments : null
                    }
                }

                ParallelAnimation {
                    id: slideIn
                    NumberAnimation {
                        target: mover
                        property: "x"
                        from: page.assigned ? -content.width * 0.3 : content.width * 0.3
                        to: 0
                        duration: 300
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation {
                        target: mover
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 300
                    }
                }

                DragHandler {
                    target: null
                    xAxis.enabled: true
                    yAxis.enabled: false
                    onActiveChanged: {
                        if (active)
                            return
                        const speed = centroid.velocity.x
                        if (speed > 0)
                            page.controller.setAssigned(true)
                        else if (speed < 0)
                            page.controller.setAssigned(false)
                    }
                }
            }
        }
    }

    Connections {
        target: page.controller
        function onIsAssignedChanged() { slideIn.restart() }
        function onRevealWanted() { page.reveal() }
    }

    // An assignment the search asked to show: its card scrolls to the top of the grid and of
    // the narrow list that holds it (the controller chose that list).
    function reveal() {
        const shown = page.controller ? page.controller.takeReveal() : ({})
        if (shown.all === undefined)
            return
        grid.positionViewAtIndex(shown.all, GridView.Beginning)
        if (page.assigned)
            assignedList.positionAt(shown.list)
        else
            submittedList.positionAt(shown.list)
    }
    // Once the page has laid itself out.
    Timer {
        interval: 0
        running: true
        onTriggered: page.reveal()
    }
}
