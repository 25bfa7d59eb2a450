pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.ContactUs
// The "Contact us" section: a white card with a light shadow holding the thread (newest at the
// bottom; the indicator while the first load runs) and the composer under it. Tapping an image
// opens it full screen.
Item {
    id: page
    objectName: "contactUsSubView"

    required property ContactUsController controller

    // The light shadow under the card.
    Rectangle {
        x: card.x - 0.5
        y: card.y + 1
        width: card.width + 1
        height: card.height + 1
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.06)
    }

    Rectangle {
        id: card
        objectName: "contactUsCard"
        anchors.fill: parent
        anchors.bottomMargin: 20
        radius: 8
        color: "white"

        Item {
            id: threadArea
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: composer.top
            anchors.margins: 8

            AppLoadingWidget {
                objectName: "contactUsLoading"
                anchors.centerIn: parent
                visible: page.controller.loadingState === ContactUsController.FirstLoad
            }

            // Drawn from the bottom: row 0 is the newest message. It opens at the bottom; a new
            // message shows at the bottom while the student is there, and leaves the place of
            // one who reads older messages alone.
            ListView {
                id: thread
                objectName: "messageList"
                anchors.fill: parent
                visible: page.controller.loadingState !== ContactUsController.FirstLoad
                verticalLayoutDirection: ListView.BottomToTop
                clip: true
                spacing: 12
                boundsBehavior: Flickable.StopAtBounds
                model: page.controller.messages

                // Whether the view follows the newest message: true while the bottom shows.
                property bool stick: true
                function followNewest() {
                    if (stick)
                        positionViewAtBeginning()
                }
                onContentYChanged: stick = atYEnd
                // Once the list has laid itself out after a change.
                onCountChanged: follow.restart()
                onContentHeightChanged: follow.restart()
                onHeightChanged: follow.restart()

                Timer {
                    id: follow
                    interval: 0
                    onTriggered: thread.followNewest()
                }

                // A message the search asked to show: the thread stops following the newest
                // and centres it.
                function reveal() {
                    const row = page.controller.takeRevealRow()
                    if (row < 0)
                        return
                    positionViewAtIndex(row, ListView.Center)
                    stick = atYEnd
                }
                Connections {
                    target: page.controller
                    function onRevealWanted() { revealLater.restart() }
                }
                // Once the list has laid itself out (at once when it is built).
                Timer {
                    id: revealLater
                    interval: 0
                    running: true
                    onTriggered: thread.reveal()
                }

                ScrollBar.vertical: ScrollBar {}
                delegate: MessageBubble {
                    width: ListView.view.width
                    onDownloadRequested: address => page.controller.downloadAttachment(address)
                    onImageOpened: address => fullScreen.show(address)
                }
            }
        }

        MessageComposer {
            id: composer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            controller: page.controller
        }
    }

    FullScreenImage {
        id: fullScreen
        headers: page.controller.imageHeaders()
    }
}
