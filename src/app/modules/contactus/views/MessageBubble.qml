pragma ComponentBehavior: Bound
import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.ContactUs
// One message of the thread: the sender's round picture (left for the staff, right for the
// student's own), the name and time line, and the content: an image attachment with its
// download button, or a bubble (purple with white text for own messages, light grey with black
// text for the staff's, the top corner on the sender's side square) holding a file's name with
// its download button or the text: as wide as its longest line, up to the content's widest
// extent, where it wraps; the text can be selected and copied.
Item {
    id: bubble
    objectName: "messageBubble"

    required property string text
    required property string side
    required property string timestamp
    required property string senderName
    required property string senderAvatar
    required property bool isFromUserOne
    required property string kind
    required property string address
    required property string fileName
    required property bool isDownloading

    signal downloadRequested(string address)
    signal imageOpened(string address)

    readonly property bool own: isFromUserOne
    readonly property color bubbleColor: own ? "#9C27B0" : "#EEEEEE"
    readonly property color inkColor: own ? "white" : "black"
    // The content's widest extent beside the picture.
    readonly property real contentMaxWidth: Math.max(0, width - avatar.width - 8 - 24)

    implicitHeight: Math.max(avatar.height, column.height)

    // A grey circle in place of a picture that has not loaded (or that the portal left empty).
    Rectangle {
        objectName: "avatarPlaceholder"
        x: avatar.x
        width: avatar.width
        height: avatar.height
        radius: width / 2
        color: "#E0E0E0"
        visible: avatar.status !== NetworkImage.Ready
    }

    NetworkImage {
        id: avatar
        objectName: "messageAvatar"
        width: 54
        height: 54
        round: true
        x: bubble.own ? bubble.width - width : 0
        source: bubble.senderAvatar
    }

    Column {
        id: column
        objectName: "messageContent"
        x: bubble.own ? avatar.x - 8 - width : avatar.width + 8
        width: Math.min(bubble.contentMaxWidth, Math.max(header.implicitWidth, content.width))
        spacing: 4

        // The sender's name, a gap of 8 and the time, as received.
        Row {
            id: header
            anchors.right: bubble.own ? parent.right : undefined
            spacing: 8
            Text {
                objectName: "senderName"
                text: bubble.senderName
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 12
                font.bold: true
                elide: Text.ElideRight
                width: Math.min(implicitWidth, bubble.contentMaxWidth - time.implicitWidth - 8)
            }
            Text {
                id: time
                objectName: "messageTime"
                text: bubble.timestamp
                textFormat: Text.PlainText
                font.family: AppTheme.fontFamily
                font.pixelSize: 12
                color: "grey"
            }
        }

        Item {
            id: content
            anchors.right: bubble.own ? parent.right : undefined
            width: bubble.kind === "image" ? imageBox.width : box.width
            height: bubble.kind === "image" ? imageBox.height + 12 : box.height

            ChatImage {
                id: imageBox
                visible: bubble.kind === "image"
                width: Math.min(350, bubble.contentMaxWidth)
                height: 400
                source: bubble.kind === "image" ? bubble.address : ""
                alignRight: bubble.side === "right"
                downloading: bubble.isDownloading
                onOpened: bubble.imageOpened(bubble.address)
                onDownloadRequested: bubble.downloadRequested(bubble.address)
            }

            // The bubble: radius 10, the top corner on the sender's side square.
            Rectangle {
                id: box
                objectName: "messageBox"
                visible: bubble.kind !== "image"
                color: bubble.bubbleColor
                radius: 10
                width: Math.min(bubble.contentMaxWidth,
                                (bubble.kind === "file" ? fileRow.implicitWidth
                                                        : oneLine.implicitWidth) + 32)
                height: (bubble.kind === "file" ? 50 : plain.height) + 20

                Rectangle {
                    width: 10
                    height: 10
                    color: box.color
                    x: bubble.own ? box.width - width : 0
                }

                // A file: its name on one line, a gap of 8, the 50 × 50 download button.
                Row {
                    id: fileRow
                    objectName: "fileAttachment"
                    visible: bubble.kind === "file"
                    x: 16
                    y: 10
                    spacing: 8
                    Text {
                        objectName: "fileName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: bubble.fileName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, bubble.contentMaxWidth - 32 - 58)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        color: bubble.inkColor
                    }
                    DownloadButton {
                        width: 50
                        height: 50
                        downloading: bubble.isDownloading
                        fileName: bubble.fileName
                        iconSource: bubble.own ? "qrc:/assets/icons/ui/download_white.png"
                                               : "qrc:/assets/icons/ui/download_black.png"
                        onClicked: bubble.downloadRequested(bubble.address)
                    }
                }

                // The text's width on lines of its own, which the bubble follows up to its
                // widest extent.
                Text {
                    id: oneLine
                    visible: false
                    text: plain.text
                    textFormat: Text.PlainText
                    wrapMode: Text.NoWrap
                    font: plain.font
                }

                // Text: wrapped inside the bubble, selectable and copyable, never scaled.
                TextEdit {
                    id: plain
                    objectName: "messageText"
                    visible: bubble.kind === "text"
                    x: 16
                    y: 10
                    width: Math.max(0, box.width - 32)
                    text: bubble.text
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    persistentSelection: false
                    activeFocusOnTab: false
                    selectionColor: bubble.own ? "#E1BEE7" : "#B39DDB"
                    selectedTextColor: "black"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                    color: bubble.inkColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
