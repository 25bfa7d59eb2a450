import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Videos
import Qemi.Profile
import Qemi.Home
// The page the portal configures for the student, under its own heading.
ContentWebCard {
    id: page
    objectName: "dynamicOptionsSubView"
    required property HomeController controller
    heading: controller ? controller.dynamicOptionsHeading : ""
    address: controller ? controller.dynamicOptionsUrl : ""
}
