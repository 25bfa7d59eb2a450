import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
import Qemi.Profile
import Qemi.Home
// "More About QEMI": the portal's about page.
ContentWebCard {
    objectName: "aboutSubView"

    required property AboutUsController controller

    heading: "More About QEMI"
    address: AppSettings.portalUrl + "/org/about"
}
