pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Documents
// The course notes: a column 78 % of the window wide holding the activity indicator while the
// first list loads, "No Notes Found, Please Try again later" with "Try again" when it failed,
// else "Course Notes" and a card per document (kept on screen while a fresh list loads).
Item {
    id: page
    objectName: "courseNotesSubView"

    required property CourseNotesController controller
    readonly property real windowWidth: ScreenScale.windowWidth > 0 ? ScreenScale.windowWidth
                                                                    : width

    Item {
        id: column
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(page.width, page.windowWidth * 0.78)

        AppLoadingWidget {
            objectName: "notesLoading"
            anchors.centerIn: parent
            visible: page.controller.isLoading && !page.controller.hasDocuments
        }

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 16
            visible: !page.controller.isLoading && page.controller.hasError

            Text {
                objectName: "notesError"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "No Notes Found, Please Try again later"
                color: AppColors.appRedColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
            }
            TryAgainButton {
                objectName: "notesTryAgain"
                anchors.horizontalCenter: parent.horizontalCenter
                onClicked: page.controller.fetchNotes()
            }
        }

        Text {
            id: heading
            objectName: "notesHeading"
            width: parent.width
            visible: list.visible
            text: "Course Notes"
            color: AppColors.appPrimaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 22
            font.weight: Font.Medium
        }

        ListView {
            id: list
            objectName: "notesList"
            anchors.top: heading.bottom
            anchors.topMargin: 14
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: page.controller.hasDocuments
            clip: true
            spacing: 14
            boundsBehavior: Flickable.StopAtBounds
            model: page.controller.documents
            ScrollBar.vertical: ScrollBar {}

            delegate: NoteCard {
                required property int index
                objectName: "noteCard"
                width: ListView.view.width
                onViewRequested: page.controller.openDocument(index)
            }
        }
    }
}
