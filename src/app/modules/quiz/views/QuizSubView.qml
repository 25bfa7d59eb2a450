import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Quiz
// The quiz page: the activity indicator while the list loads for the first time, the empty view
// when the last fetch failed or there is no list, otherwise the list (also while it refreshes).
Item {
    id: page
    objectName: "quizSubView"

    required property QuizController controller
    readonly property int loadState: controller ? controller.loadState : LoadState.Loading
    readonly property bool showList: loadState !== LoadState.Loading
                                     && loadState !== LoadState.Failed
                                     && !!controller && controller.hasQuizResponse
    readonly property real windowWidth: ScreenScale.windowWidth > 0 ? ScreenScale.windowWidth
                                                                    : width

    AppLoadingWidget {
        objectName: "quizLoading"
        anchors.centerIn: parent
        visible: page.loadState === LoadState.Loading
    }

    // _buildNoQuiz
    Column {
        objectName: "noQuiz"
        anchors.centerIn: parent
        width: page.windowWidth * 0.75
        spacing: 20
        visible: page.loadState !== LoadState.Loading && !page.showList

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/icons/no_quiz.png"
            width: 180
            height: 180
            sourceSize.width: 360
            sourceSize.height: 360
            fillMode: Image.PreserveAspectFit
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "No quiz for today!"
            color: "#646464"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.headlineSmall
        }
    }

    // A quiz the search asked to show: its card scrolls to the top.
    function reveal() {
        const row = page.controller ? page.controller.takeRevealRow() : -1
        if (row >= 0)
            quizList.positionViewAtIndex(row, ListView.Beginning)
    }
    Connections {
        target: page.controller
        function onRevealWanted() { page.reveal() }
    }
    // Once the page has laid itself out.
    Timer {
        interval: 0
        running: true
        onTriggered: page.reveal()
    }

    QuizList {
        id: quizList
        objectName: "quizList"
        anchors.fill: parent
        anchors.bottomMargin: 20
        visible: page.showList
        model: page.controller ? page.controller.quizList : null
        onStart: (quizId) => page.controller.startQuiz(quizId)
    }
}
