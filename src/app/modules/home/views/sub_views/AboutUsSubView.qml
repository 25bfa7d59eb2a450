import QtQuick
import Qemi

// "More About QEMI": the portal's about page.
ContentWebCard {
    objectName: "aboutSubView"
    heading: "More About QEMI"
    address: AppSettings.portalUrl + "/org/about"
}
