import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// A labelled field of a form: the label in grey, under it a white rounded field without a
// border, and under that the error in small red type when there is one. Read-only: the field
// cannot be focused or edited and its text is grey; otherwise it is black and editable, and each
// edit is reported by edited(text).
Column {
    id: field

    property string label
    property string text
    property bool readOnly: true
    property string errorText: ""
    property string placeholderText: ""
    property alias inputObjectName: input.objectName

    signal edited(string text)

    spacing: 6

    Text {
        width: parent.width
        text: field.label
        elide: Text.ElideRight
        color: "grey"
        font.family: AppTheme.fontFamily
        font.pixelSize: 15
    }

    TextField {
        id: input
        width: parent.width
        text: field.text
        readOnly: field.readOnly
        activeFocusOnPress: !field.readOnly
        activeFocusOnTab: !field.readOnly
        placeholderText: field.placeholderText
        // Read by its label; the error, when there is one, as its description.
        Accessible.name: field.label
        Accessible.description: field.errorText
        Accessible.readOnly: field.readOnly
        color: field.readOnly ? "grey" : "black"
        font.family: AppTheme.fontFamily
        font.pixelSize: 16
        leftPadding: 14
        rightPadding: 14
        topPadding: 14
        bottomPadding: 14
        selectByMouse: !field.readOnly
        onTextEdited: field.edited(text)
        background: Rectangle {
            radius: 10
            color: "white"
            border.width: 0
        }
        HoverHandler {
            cursorShape: Qt.IBeamCursor
        }
    }

    Text {
        objectName: "fieldError"
        width: parent.width
        visible: field.errorText !== ""
        text: field.errorText
        wrapMode: Text.Wrap
        color: AppColors.assignmentRedColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 12
    }
}
