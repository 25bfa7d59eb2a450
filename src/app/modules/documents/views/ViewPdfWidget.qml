import QtQuick
import QtQuick.Pdf
import Qemi.Core
import Qemi.Widgets
import Qemi.Documents
// The page of "/viewPdf": the top bar, then the chosen course-notes PDF under the watermark.
// From the bottom layer up: the document's address as plain text, the document (fetched first
// without the session's headers, its progress shown meanwhile, its failure in place of it), and
// the marks.
Rectangle {
    id: page
    objectName: "viewPdfWidget"

    required property CourseNotesController controller

    color: "white"

    ViewerTopBar {
        id: bar
        width: parent.width
        z: 2
    }

    PdfSource {
        id: pdfSource
        address: page.controller.selectedFilePath
    }

    PdfDocument {
        id: pdf
        source: pdfSource.localFile
    }

    Rectangle {
        objectName: "pdfBody"
        anchors.top: bar.bottom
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

        PdfMultiPageView {
            id: view
            objectName: "pdfView"
            anchors.fill: parent
            visible: pdfSource.status === PdfSource.Ready
            document: pdf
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
