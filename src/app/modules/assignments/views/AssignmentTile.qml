import QtQuick
import Qemi.Core
import Qemi.Assignments
// One row of an assignment list as its card: the card to hand in while the assignment is open,
// the result card otherwise. Its actions go to the controller.
Item {
    id: tile

    required property AssignmentController controller
    required property var assignmentId // a 64-bit id: kept as the model gives it
    required property bool isOpen
    required property string title
    required property string description
    required property string dueDate
    required property string statusText
    required property string statusLabel
    required property color statusColor
    required property string marks
    required property string result
    required property string remarks
    required property bool passed
    required property string fileButtonLabel
    required property bool isUploading
    required property real uploadProgress
    // Fixed height (the grid's tiles) or the card's own.
    property bool fillHeight: false

    implicitHeight: tile.isOpen ? openCard.implicitHeight : closedCard.implicitHeight

    AssignedAssignmentCard {
        id: openCard
        visible: tile.isOpen
        width: tile.width
        height: tile.fillHeight ? tile.height : implicitHeight
        statusText: tile.statusText
        dueDate: tile.dueDate
        title: tile.title
        description: tile.description
        fileButtonLabel: tile.fileButtonLabel
        uploading: tile.isUploading
        uploadProgress: tile.uploadProgress
        onChooseFile: tile.controller.selectFile(tile.assignmentId)
        onSubmitPressed: tile.controller.submit(tile.assignmentId)
    }
    AssignmentCard {
        id: closedCard
        visible: !tile.isOpen
        width: tile.width
        height: tile.fillHeight ? tile.height : implicitHeight
        statusLabel: tile.statusLabel
        statusColor: tile.statusColor
        title: tile.title
        description: tile.description
        dueDate: tile.dueDate
        marks: tile.marks
        result: tile.result
        passed: tile.passed
        remarks: tile.remarks
    }
}
