pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
import Qemi.Quiz
// The attempt: while the questions load only the activity indicator; then a white card with the
// clock line and the questions, and below it "Cancel" and the submit area. Every choice goes to
// the controller; the page only shows its state.
Item {
    id: page
    objectName: "attemptQuizSubView"

    required property QuizController controller
    readonly property bool loading: !!controller && controller.detailLoadState === LoadState.Loading
    readonly property var answers: controller ? controller.answers : []
    readonly property real windowWidth: ScreenScale.windowWidth > 0 ? ScreenScale.windowWidth
                                                                    : width
    readonly property real windowHeight: ScreenScale.windowHeight > 0 ? ScreenScale.windowHeight
                                                                      : height
    // Options stand in one row from a window width of 600, one per line below it.
    readonly property bool wideOptions: windowWidth >= 600

    AppLoadingWidget {
        objectName: "attemptLoading"
        anchors.centerIn: parent
        visible: page.loading
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 12
        visible: !page.loading
        spacing: 0

        Rectangle {
            objectName: "attemptCard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 12
            color: "white"

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12

                // The clock line, at the right edge.
                Row {
                    objectName: "clockLine"
                    Layout.alignment: Qt.AlignRight
                    spacing: 4
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/assets/icons/ui/timer_black.png"
                        width: 16
                        height: 16
                        sourceSize.width: 48
                        sourceSize.height: 48
                    }
                    Text {
                        objectName: "remainingTime"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.controller ? page.controller.remainingTime : ""
                        rightPadding: 4 // with the row's spacing: 8 pixels to the calendar
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        color: "black"
                    }
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/assets/icons/ui/calendar_black.png"
                        width: 14
                        height: 14
                        sourceSize.width: 48
                        sourceSize.height: 48
                    }
                    Text {
                        objectName: "attemptDueDate"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.controller ? page.controller.selectedDueDate : ""
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 12
                        color: "black"
                    }
                }

                ListView {
                    id: questionList
                    objectName: "questionList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: !!page.controller && page.controller.hasQuizDetail
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: page.controller ? page.controller.questions : null
                    ScrollBar.vertical: ScrollBar {}

                    delegate: QuizQuestion {
                        required property int index
                        width: ListView.view.width
                        questionIndex: index
                        chosen: page.answers[index]
                        wide: page.wideOptions
                        optionWidth: Math.min(page.windowWidth * 0.9, width)
                        onChoose: (text) => page.controller.updateUserAnswers(index, text)
                    }
                }
            }
        }

        Item { Layout.preferredHeight: 20 }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            AppCustomButton {
                objectName: "cancelQuizButton"
                text: "Cancel"
                backgroundColor: Qt.rgba(AppColors.appPrimaryColor.r, AppColors.appPrimaryColor.g,
                                         AppColors.appPrimaryColor.b, 0.5)
                leftPadding: 24
                rightPadding: 24
                topPadding: 12
                bottomPadding: 12
                onClicked: cancelDialog.open()
            }
            AppLoadingWidget {
                objectName: "submitLoading"
                visible: !!page.controller && page.controller.isSubmitting
            }
            AppCustomButton {
                objectName: "submitQuizButton"
                visible: !!page.controller && !page.controller.isSubmitting
                         && page.controller.allAnswered
                text: "Submit"
                backgroundColor: AppColors.appPrimaryColor
                leftPadding: 24
                rightPadding: 24
                topPadding: 12
                bottomPadding: 12
                onClicked: page.controller.submitQuizNow(false)
            }
        }
    }

    AppConfirmDialog {
        id: cancelDialog
        objectName: "cancelQuizDialog"
        title: "Are you sure to cancel the quiz attempt?"
        message: "Your answers will be submitted"
        confirmText: "Yes"
        onConfirmed: page.controller.submitQuizNow(true)
        // The title is long: it wraps on narrow windows.
        header: Text {
            text: cancelDialog.title
            padding: 24
            bottomPadding: 0
            wrapMode: Text.Wrap
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.headlineSmall
            color: "#1c1b1f"
        }
    }
}
