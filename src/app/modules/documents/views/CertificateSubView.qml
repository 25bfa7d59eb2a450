import QtQuick
import QtQuick.Controls
import Qemi.Core
import Qemi.Widgets
import Qemi.Documents
// The certificate: a column 78 % of the window wide with "Download your Certificate", the "Save"
// and "Print" buttons while an image is shown, over a scrolling area showing, at its top centre,
// the first certificate's image or the state's text (with "Try again" when the certificates
// could not be loaded).
Item {
    id: page
    objectName: "certificateSubView"

    required property CertificateController controller
    readonly property int content: page.controller.content
    readonly property real windowWidth: ScreenScale.windowWidth > 0 ? ScreenScale.windowWidth
                                                                    : width

    Column {
        id: column
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(page.width, page.windowWidth * 0.78)
        spacing: 16

        Text {
            id: title
            objectName: "certificateHeading"
            width: parent.width
            text: "Download your Certificate"
            wrapMode: Text.Wrap
            color: AppColors.appPrimaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 22
            font.weight: Font.Medium
        }

        Row {
            id: actions
            objectName: "certificateActions"
            visible: page.content === CertificateController.Image
            spacing: 12

            AppBorderButton {
                objectName: "certificateSave"
                text: "Save"
                Accessible.name: "Save certificate"
                onClicked: page.controller.saveCertificate()
            }
            AppBorderButton {
                objectName: "certificatePrint"
                text: "Print"
                Accessible.name: "Print certificate"
                onClicked: page.controller.printCertificate()
            }
        }

        Flickable {
            objectName: "certificateArea"
            width: parent.width
            height: column.height - title.height - column.spacing
                    - (actions.visible ? actions.height + column.spacing : 0)
            clip: true
            contentWidth: width
            contentHeight: body.height + 20
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Item {
                id: body
                width: parent.width
                height: page.content === CertificateController.Image
                        ? image.height : stateText.height + 40 + (retry.visible ? retry.height + 16 : 0)

                AppLoadingWidget {
                    objectName: "certificateLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 20
                    visible: page.content === CertificateController.Loading
                }

                Text {
                    id: stateText
                    objectName: "certificateState"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 20
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    visible: text !== ""
                    text: page.content === CertificateController.NotAvailable
                          ? "No Certificate Available, Please Try again later"
                          : page.content === CertificateController.NotFound
                            ? "No Certificate Found, Please try again later"
                            : page.content === CertificateController.Unexpected
                              ? "Unexpected State" : ""
                    color: page.content === CertificateController.Unexpected ? "#1c1b1f"
                                                                             : AppColors.appRedColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                }

                TryAgainButton {
                    id: retry
                    objectName: "certificateTryAgain"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: stateText.bottom
                    anchors.topMargin: 16
                    visible: page.content === CertificateController.NotAvailable
                             || page.content === CertificateController.Unexpected
                    onClicked: page.controller.fetchCertificateData()
                }

                LoadableImage {
                    id: image
                    objectName: "certificateImage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width
                    height: Math.round(width * 0.71)
                    visible: page.content === CertificateController.Image
                    contain: true
                    source: page.controller.imageAddress
                    headers: page.controller.imageHeaders
                }
            }
        }
    }
}
