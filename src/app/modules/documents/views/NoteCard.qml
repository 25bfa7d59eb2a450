import QtQuick
import QtQuick.Layouts
import Qemi.Core
import Qemi.Widgets
// A course-notes card: the title and "View <TYPE>" over a divider, then the description as HTML
// whose links open in the system browser.
Rectangle {
    id: card

    // The card's document, as the course notes list gives it.
    required property string fileName
    required property string viewLabel
    required property string description
    signal viewRequested()

    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: "white"

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                objectName: "noteTitle"
                Layout.fillWidth: true
                text: card.fileName
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.appPrimaryColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "noteView"
                text: card.viewLabel
                textFormat: Text.PlainText
                color: AppColors.appRedColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                AppClickArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    focusRing.radius: 4
                    Accessible.name: card.viewLabel + " " + card.fileName
                    onActivated: card.viewRequested()
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: "#e2e5ea"
        }

        Text {
            objectName: "noteDescription"
            Layout.fillWidth: true
            text: card.description
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            color: AppColors.appPrimaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            onLinkActivated: (link) => Utils.openDeviceBrowser(link)
            HoverHandler {
                cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
    }
}
