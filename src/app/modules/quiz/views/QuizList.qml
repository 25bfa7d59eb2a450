pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Quiz
// The student's quizzes, one card each, in a vertical scrolling list. The rows come from the
// controller's list model, so a refresh that brings the same list leaves every card as it is.
ListView {
    id: list

    signal start(int quizId)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: false
    ScrollBar.vertical: ScrollBar {}

    delegate: QuizCard {
        required property int quizId
        required property string title
        required property string description
        required property string time
        required property string dueDate
        required property string status
        required property string marks
        required property string result
        required property bool isOpen
        required property bool isExpired
        required property bool passed
        required property bool showMarks
        required property bool showMarksNarrow
        required property bool isWaiting

        width: ListView.view.width
        cardTitle: title
        cardDescription: description
        cardTime: time
        cardDueDate: dueDate
        cardStatus: status
        cardMarks: marks
        cardResult: result
        open: isOpen
        expired: isExpired
        waiting: isWaiting
        pass: passed
        marksShown: showMarks
        marksShownNarrow: showMarksNarrow
        onStartPressed: list.start(quizId)
    }
}
