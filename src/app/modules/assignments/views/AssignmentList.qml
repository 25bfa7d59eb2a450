pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Assignments
// One of the narrow lists: its cards one under the other, or the empty state.
Item {
    id: root

    required property AssignmentController controller
    property AssignmentListModel model

    function positionAt(row) { list.positionViewAtIndex(row, ListView.Beginning) }

    NoAssignments {
        anchors.centerIn: parent
        width: Math.min(parent.width, 420)
        visible: !root.model || root.model.count === 0
    }

    ListView {
        id: list
        anchors.fill: parent
        visible: !!root.model && root.model.count > 0
        model: root.model
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: false
        ScrollBar.vertical: ScrollBar {}
        delegate: AssignmentTile {
            width: ListView.view.width
            controller: root.controller
        }
    }
}
