import QtQuick
import QtQuick.Pdf
import Qemi.Core
import Qemi.Widgets
import Qemi.Documents
// The page of "/viewPdf": the top bar, the reader's toolbar, then the chosen course-notes PDF
// under the watermark. From the bottom layer up: the document's address as plain text, the
// document's pages (fetched first without the session's headers, its progress shown meanwhile,
// its failure in place of it), and the marks. Keys: Ctrl+F finds, Ctrl+plus and Ctrl+minus zoom
// (Ctrl+0 fits the width), Ctrl+C copies the selected text; the pages take Page Up, Page Down,
// Home, End and the arrows.
Rectangle {
    id: page
    objectName: "viewPdfWidget"

    required property CourseNotesController controller

    color: "white"

    ViewerTopBar {
        id: bar
        width: parent.width
        z: 2
        closesOnEscape: !toolbar.searchField.activeFocus && !toolbar.pageField.activeFocus
    }

    PdfToolbar {
        id: toolbar
        objectName: "pdfToolbar"
        anchors.top: bar.bottom
        width: parent.width
        z: 2
        reader: reader
        visible: pdfSource.status === PdfSource.Ready
        onSearchLeft: view.forceActiveFocus()
    }

    PdfSource {
        id: pdfSource
        address: page.controller.selectedFilePath
    }

    PdfDocument {
        id: pdf
        source: pdfSource.localFile
    }

    PdfSearchModel {
        id: search
        document: pdf
    }

    PdfReader {
        id: reader
        searchModel: search
        memory: page.controller.pdfViewMemory
        documentKey: page.controller.selectedFilePath
    }

    Shortcut {
        sequence: "Ctrl+F"
        enabled: toolbar.visible
        onActivated: {
            toolbar.searchField.forceActiveFocus();
            toolbar.searchField.selectAll();
        }
    }
    Shortcut {
        sequences: ["Ctrl++", "Ctrl+="]
        enabled: toolbar.visible
        onActivated: reader.zoomIn()
    }
    Shortcut {
        sequence: "Ctrl+-"
        enabled: toolbar.visible
        onActivated: reader.zoomOut()
    }
    Shortcut {
        sequence: "Ctrl+0"
        enabled: toolbar.visible
        onActivated: reader.fitWidth()
    }
    Shortcut {
        sequence: "Ctrl+C"
        enabled: toolbar.visible && !toolbar.searchField.activeFocus
                 && !toolbar.pageField.activeFocus && reader.selectionPage >= 0
        onActivated: reader.copySelection()
    }

    Rectangle {
        objectName: "pdfBody"
        anchors.top: toolbar.visible ? toolbar.bottom : bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: "white"
        clip: true

        Text {
            objectName: "pdfAddress"
            anchors.fill: parent
            anchors.margins: 16
            text: page.controller.selectedFilePath
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: "#1c1b1f"
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
        }

        // The desk the pages lie on, over the address.
        Rectangle {
            anchors.fill: parent
            visible: view.visible
            color: "#eceff3"
        }

        PdfPagesView {
            id: view
            objectName: "pdfView"
            anchors.fill: parent
            visible: pdfSource.status === PdfSource.Ready
            document: pdf
            reader: reader
        }

        Column {
            objectName: "pdfProgress"
            anchors.centerIn: parent
            spacing: 12
            visible: pdfSource.status === PdfSource.Loading

            AppLoadingWidget {
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: pdfSource.bytesTotal > 0
                      ? "Loading the document… " + Math.floor(pdfSource.bytesReceived * 100
                                                               / pdfSource.bytesTotal) + " %"
                      : "Loading the document…"
                color: AppColors.subHeadingColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
            }
        }

        Rectangle {
            objectName: "pdfError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            height: errorColumn.implicitHeight + 32
            radius: 12
            color: "#fdf0f0"
            visible: pdfSource.status === PdfSource.Error

            Column {
                id: errorColumn
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 6

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "The document could not be opened."
                    color: AppColors.appRedColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    objectName: "pdfErrorText"
                    text: pdfSource.errorText
                    color: AppColors.subHeadingColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                }
            }
        }

        Watermark {
            host: "pdf"
        }
    }
}
