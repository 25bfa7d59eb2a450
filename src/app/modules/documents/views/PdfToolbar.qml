import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Documents
// The PDF reader's toolbar under the top bar: the page field with the page count, the zoom (out,
// the scale, in, fit width, fit page) and the search with its "n of m" and the previous and next
// match. Its groups wrap onto more rows in a narrow window.
Rectangle {
    id: toolbar

    required property PdfReader reader
    readonly property alias searchField: searchField
    readonly property alias pageField: pageField

    // The student pressed Escape in the search field: the page takes the keys back.
    signal searchLeft()

    implicitHeight: groups.implicitHeight + 16
    color: "#f7f8fa"

    Flow {
        id: groups
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 16

        Row {
            objectName: "pdfPageGroup"
            spacing: 6
            TextField {
                id: pageField
                objectName: "pdfPageField"
                width: 56
                height: 34
                horizontalAlignment: TextInput.AlignHCenter
                text: toolbar.reader.pageNumberText
                inputMethodHints: Qt.ImhDigitsOnly
                selectByMouse: true
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                Accessible.name: "Page number"
                onAccepted: {
                    toolbar.reader.goToPage(text);
                    text = Qt.binding(() => toolbar.reader.pageNumberText);
                }
                onActiveFocusChanged: {
                    if (activeFocus)
                        selectAll();
                    else
                        text = Qt.binding(() => toolbar.reader.pageNumberText);
                }
            }
            Text {
                objectName: "pdfPageCount"
                height: 34
                verticalAlignment: Text.AlignVCenter
                text: toolbar.reader.pageCountText
                color: AppColors.subHeadingColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
            }
        }

        Row {
            objectName: "pdfZoomGroup"
            spacing: 4
            PdfToolButton {
                objectName: "pdfZoomOut"
                label: "−"
                accessibleName: "Zoom out"
                enabled: toolbar.reader.canZoomOut
                onActivated: toolbar.reader.zoomOut()
            }
            Text {
                objectName: "pdfZoomText"
                width: 52
                height: 34
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: toolbar.reader.zoomText
                color: "#1c1b1f"
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: "Zoom " + text
            }
            PdfToolButton {
                objectName: "pdfZoomIn"
                label: "+"
                accessibleName: "Zoom in"
                enabled: toolbar.reader.canZoomIn
                onActivated: toolbar.reader.zoomIn()
            }
            PdfToolButton {
                objectName: "pdfFitWidth"
                wide: true
                label: "Fit width"
                color: toolbar.reader.zoomMode === PdfViewMemory.FitWidth ? "#e3ebff" : "transparent"
                onActivated: toolbar.reader.fitWidth()
            }
            PdfToolButton {
                objectName: "pdfFitPage"
                wide: true
                label: "Fit page"
                color: toolbar.reader.zoomMode === PdfViewMemory.FitPage ? "#e3ebff" : "transparent"
                onActivated: toolbar.reader.fitPage()
            }
        }

        Row {
            objectName: "pdfSearchGroup"
            spacing: 4
            TextField {
                id: searchField
                objectName: "pdfSearchField"
                width: Math.min(220, groups.width - searchCount.width - 2 * 34 - 3 * 4)
                height: 34
                placeholderText: "Find in document"
                selectByMouse: true
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                Accessible.name: "Find in document"
                onTextChanged: toolbar.reader.searchText = text
                Keys.onReturnPressed: (event) => {
                    if (event.modifiers & Qt.ShiftModifier)
                        toolbar.reader.previousMatch();
                    else
                        toolbar.reader.nextMatch();
                }
                Keys.onEnterPressed: (event) => {
                    if (event.modifiers & Qt.ShiftModifier)
                        toolbar.reader.previousMatch();
                    else
                        toolbar.reader.nextMatch();
                }
                Keys.onEscapePressed: {
                    text = "";
                    toolbar.searchLeft();
                }
            }
            Text {
                id: searchCount
                objectName: "pdfMatchText"
                width: Math.max(implicitWidth, 64)
                height: 34
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: toolbar.reader.matchText
                color: AppColors.subHeadingColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            PdfToolButton {
                objectName: "pdfPreviousMatch"
                label: "‹"
                accessibleName: "Previous match"
                enabled: toolbar.reader.matchCount > 0
                onActivated: toolbar.reader.previousMatch()
            }
            PdfToolButton {
                objectName: "pdfNextMatch"
                label: "›"
                accessibleName: "Next match"
                enabled: toolbar.reader.matchCount > 0
                onActivated: toolbar.reader.nextMatch()
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#e2e5ea"
    }
}
