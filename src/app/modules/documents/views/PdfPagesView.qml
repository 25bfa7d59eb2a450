pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Pdf
import Qemi.Core
import Qemi.Documents
// The pages of an open PDF one under the other at the reader's zoom. Only the pages near the view
// exist and are drawn (a long document is never drawn whole). It tells the reader its size and the
// page in its middle, brings a page or a match into sight when the reader asks, keeps the same
// place in view when the zoom changes, marks the matches of the search, and lets the mouse select
// a page's text.
ListView {
    id: pages

    required property PdfDocument document
    required property PdfReader reader
    // The scale the pages are laid out at: follows the reader's, once the place in view is noted.
    property real zoom: 1

    model: reader.pageCount
    spacing: 10
    topMargin: reader.fitMargin
    bottomMargin: reader.fitMargin
    clip: true
    focus: true
    activeFocusOnTab: true
    cacheBuffer: Math.max(0, height)
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.AutoFlickIfNeeded
    contentWidth: Math.max(width, reader.largestPage.width * zoom + 2 * reader.fitMargin)
    ScrollBar.vertical: ScrollBar { objectName: "pdfScrollBar" }
    ScrollBar.horizontal: ScrollBar { }
    Accessible.role: Accessible.Document
    Accessible.name: "Pages"

    onWidthChanged: reader.viewport = Qt.size(width, height)
    onHeightChanged: reader.viewport = Qt.size(width, height)
    Component.onCompleted: {
        zoom = reader.zoom;
        reader.viewport = Qt.size(width, height);
    }
    onContentYChanged: reader.currentPage = pageAt(height / 2)

    // The page under that height of the view (-1 above the first).
    function pageAt(viewY) {
        for (let gap = 0; gap <= spacing; gap += spacing / 2) {
            const page = indexAt(contentX + 1, contentY + viewY + gap);
            if (page >= 0)
                return page;
        }
        return -1;
    }
    function pageHeight(page) {
        return pages.document.pagePointSize(page).height * zoom + spacing;
    }
    function scrollBy(dy) {
        contentY = Math.max(originY - topMargin,
                            Math.min(contentY + dy, originY + contentHeight - height + bottomMargin));
    }

    Connections {
        target: pages.reader
        // The place in view (the page at the top and how far down it) and the middle across stay
        // where they are when the scale changes.
        function onZoomChanged() {
            const top = Math.max(0, pages.pageAt(0));
            const item = pages.itemAtIndex(top);
            const down = item ? (pages.contentY - item.y) / pages.pageHeight(top) : 0;
            const across = pages.contentWidth > pages.width
                         ? (pages.contentX + pages.width / 2) / pages.contentWidth : 0.5;
            pages.zoom = pages.reader.zoom;
            pages.forceLayout();
            pages.positionViewAtIndex(top, ListView.Beginning);
            pages.contentY += down * pages.pageHeight(top);
            pages.contentX = Math.max(0, across * pages.contentWidth - pages.width / 2);
        }
        function onPageRequested(page) {
            pages.positionViewAtIndex(page, ListView.Beginning);
        }
        // The match a third of the way down the view, and across when the page is wider.
        function onMatchRequested(page, rect) {
            pages.positionViewAtIndex(page, ListView.Beginning);
            const item = pages.itemAtIndex(page);
            if (!item)
                return;
            pages.contentY = item.y + rect.y * pages.zoom - pages.height / 3;
            pages.scrollBy(0);
            const left = item.paperX + rect.x * pages.zoom;
            if (left < pages.contentX || left + rect.width * pages.zoom > pages.contentX + pages.width)
                pages.contentX = Math.max(0, left - pages.width / 3);
        }
    }

    Keys.onPressed: (event) => {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
            return;
        event.accepted = true;
        switch (event.key) {
        case Qt.Key_PageDown: pages.reader.nextPage(); break;
        case Qt.Key_PageUp: pages.reader.previousPage(); break;
        case Qt.Key_Home: pages.reader.firstPage(); break;
        case Qt.Key_End: pages.reader.lastPage(); break;
        case Qt.Key_Down: pages.scrollBy(60); break;
        case Qt.Key_Up: pages.scrollBy(-60); break;
        case Qt.Key_Space: pages.scrollBy(pages.height * 0.9); break;
        case Qt.Key_Right: pages.contentX = Math.min(pages.contentX + 60,
                                                     Math.max(0, pages.contentWidth - pages.width)); break;
        case Qt.Key_Left: pages.contentX = Math.max(0, pages.contentX - 60); break;
        default: event.accepted = false;
        }
    }

    WheelHandler {
        acceptedModifiers: Qt.ControlModifier
        onWheel: (event) => {
            if (event.angleDelta.y > 0)
                pages.reader.zoomIn();
            else if (event.angleDelta.y < 0)
                pages.reader.zoomOut();
        }
    }

    delegate: Item {
        id: pageItem

        required property int index
        readonly property size pointSize: pages.document.pagePointSize(index)
        readonly property real paperX: paper.x

        objectName: "pdfPage"
        width: pages.contentWidth
        height: pointSize.height * pages.zoom

        Rectangle {
            id: paper
            objectName: "pdfPaper"
            x: (parent.width - width) / 2
            width: pageItem.pointSize.width * pages.zoom
            height: parent.height
            color: "white"
            border.width: 1
            border.color: "#d5d9e0"

            PdfPageImage {
                objectName: "pdfPageImage"
                anchors.fill: parent
                document: pages.document
                currentFrame: pageItem.index
                asynchronous: true
                cache: false
                fillMode: Image.PreserveAspectFit
                sourceSize.width: paper.width * Screen.devicePixelRatio
                sourceSize.height: 0
            }

            // The search's matches on this page, and the chosen one outlined.
            Repeater {
                model: pages.reader.matchCount > 0 ? pages.reader.matchesOnPage(pageItem.index) : []
                delegate: Rectangle {
                    required property rect modelData
                    objectName: "pdfMatchMark"
                    x: modelData.x * pages.zoom
                    y: modelData.y * pages.zoom
                    width: modelData.width * pages.zoom
                    height: modelData.height * pages.zoom
                    color: "#66ffd54f"
                }
            }
            Rectangle {
                objectName: "pdfCurrentMatch"
                readonly property rect box: pages.reader.currentMatchRect
                visible: pages.reader.currentMatchPage === pageItem.index
                x: box.x * pages.zoom - 2
                y: box.y * pages.zoom - 2
                width: box.width * pages.zoom + 4
                height: box.height * pages.zoom + 4
                color: "transparent"
                border.width: 2
                border.color: "#e8710a"
            }

            // The selected text's lines.
            Repeater {
                model: pages.reader.selectionPage === pageItem.index
                       && pages.reader.selectedText.length > 0
                       ? pages.reader.selectionOnPage(pageItem.index) : []
                delegate: Rectangle {
                    required property rect modelData
                    objectName: "pdfSelectionMark"
                    x: modelData.x * pages.zoom
                    y: modelData.y * pages.zoom
                    width: modelData.width * pages.zoom
                    height: modelData.height * pages.zoom
                    color: "#5589b4f8"
                }
            }
            DragHandler {
                id: textDrag
                acceptedDevices: PointerDevice.Mouse | PointerDevice.Stylus
                target: null
                cursorShape: Qt.IBeamCursor
                onActiveChanged: {
                    if (active)
                        pages.forceActiveFocus();
                }
                onCentroidChanged: {
                    if (active) {
                        const from = centroid.pressPosition;
                        const to = centroid.position;
                        pages.reader.selectText(pageItem.index,
                                                Qt.point(from.x / pages.zoom, from.y / pages.zoom),
                                                Qt.point(to.x / pages.zoom, to.y / pages.zoom));
                    }
                }
            }
            TapHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.Stylus
                onTapped: {
                    pages.reader.clearSelection();
                    pages.forceActiveFocus();
                }
            }
        }
    }
}
