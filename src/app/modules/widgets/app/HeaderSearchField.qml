pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
// The header's "Search anything...": the field, and under it the drop-down of what the search
// controller found, grouped by kind with the matching words in bold. Up and Down move through
// the results, Enter opens the marked one, Escape closes the drop-down; a click opens a result.
// The controller holds the query, the results and the choice; this only shows them and calls it.
AppSearchField {
    id: field

    // Without one the field is drawn but not offered.
    required property SearchController search

    placeholderText: "Search anything..."
    enabled: field.search !== null
    Accessible.description: "Finds lectures, quizzes, assignments, notes, files and messages"

    // The field is enabled only with a search: these run with one.
    onActiveFocusChanged: if (activeFocus) field.search.activate()
    onTextEdited: field.search.setQuery(field.text)
    onAccepted: field.search.openCurrent()
    Keys.onUpPressed: field.search.moveCurrent(-1)
    Keys.onDownPressed: field.search.moveCurrent(1)
    Keys.onEscapePressed: (event) => {
        event.accepted = field.search.resultsShown
        field.search.close()
    }

    Connections {
        target: field.search
        function onQueryChanged() {
            if (field.text !== field.search.query)
                field.text = field.search.query
        }
        function onResultsShownChanged() {
            if (field.search.resultsShown && field.activeFocus)
                dropdown.open()
            else
                dropdown.close()
        }
        function onCurrentRowChanged() {
            if (field.search.currentRow >= 0)
                results.positionViewAtIndex(field.search.currentRow, ListView.Contain)
        }
    }

    Popup {
        id: dropdown
        objectName: "searchResults"
        y: field.height + 4
        // As wide as a result needs, but never past the window: the margins keep it inside.
        width: Math.min(480, field.Window.width - 16)
        x: field.width - width
        margins: 8
        padding: 0
        focus: false
        closePolicy: Popup.CloseOnPressOutsideParent
        height: results.height + status.height + 16
        onClosed: if (field.search) field.search.close()

        background: Rectangle {
            color: "white"
            radius: 6
            border.width: 1
            border.color: "#d0d0d0"
        }

        ListView {
            id: results
            objectName: "searchResultList"
            y: 8
            width: parent.width
            height: Math.min(contentHeight, field.Window.height * 0.6)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: field.search ? field.search.results : null
            currentIndex: field.search ? field.search.currentRow : -1
            ScrollBar.vertical: ScrollBar {}

            // Each row; the first of its group carries the group's heading above it.
            delegate: Column {
                id: entry
                required property int index
                required property string group
                required property bool groupStart
                required property string title
                required property string titleMarkup
                required property string detailMarkup
                required property bool current

                width: ListView.view.width

                Text {
                    objectName: "searchGroup"
                    visible: entry.groupStart
                    width: parent.width
                    leftPadding: 14
                    topPadding: 8
                    bottomPadding: 4
                    text: entry.group
                    color: AppColors.appPrimaryColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    font.capitalization: Font.AllUppercase
                }

                Rectangle {
                    id: row
                    readonly property bool current: entry.current
                    readonly property string title: entry.title
                    readonly property string titleMarkup: entry.titleMarkup
                    readonly property string detailMarkup: entry.detailMarkup

                    objectName: "searchResult"
                    width: parent.width
                    height: texts.implicitHeight + 12
                    color: row.current ? "#e8eefc" : hover.hovered ? "#f4f6fb" : "white"

                    Rectangle {
                        visible: row.current
                        width: 3
                        height: parent.height
                        color: AppColors.appPrimaryColor
                    }
                    Column {
                        id: texts
                        x: 14
                        y: 6
                        width: parent.width - 28
                        spacing: 2
                        Text {
                            objectName: "searchResultTitle"
                            width: parent.width
                            text: row.titleMarkup
                            textFormat: Text.StyledText
                            elide: Text.ElideRight
                            color: "black"
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 15
                        }
                        Text {
                            width: parent.width
                            visible: row.detailMarkup.length > 0
                            text: row.detailMarkup
                            textFormat: Text.StyledText
                            elide: Text.ElideRight
                            color: "#5a5a5a"
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 13
                        }
                    }
                    HoverHandler { id: hover }
                    TapHandler { onTapped: field.search.openRow(entry.index) }
                    Accessible.role: Accessible.ListItem
                    Accessible.name: row.title
                }
            }

        }

        Text {
            id: status
            objectName: "searchStatus"
            anchors.top: results.bottom
            width: parent.width
            visible: text.length > 0
            height: visible ? implicitHeight : 0
            leftPadding: 14
            rightPadding: 14
            topPadding: 8
            bottomPadding: 8
            wrapMode: Text.Wrap
            text: field.search ? field.search.statusText : ""
            color: "#5a5a5a"
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
        }
    }
}
