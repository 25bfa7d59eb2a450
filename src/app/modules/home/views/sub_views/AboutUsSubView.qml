import QtQuick
import Qemi

// "More About QEMI": the portal's about page.
ContentWebCard {
    objectName: "aboutSubView"

    required property AboutUsController controller

    heading: "More About QEMI"
    address: AppSettings.portalUrl + "/org/about"
}
