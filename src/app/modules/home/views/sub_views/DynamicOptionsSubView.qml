import QtQuick
import Qemi

// The page the portal configures for the student, under its own heading.
ContentWebCard {
    id: page
    objectName: "dynamicOptionsSubView"
    readonly property var controller: Registry.lookup("HomeController")
    heading: controller ? controller.dynamicOptionsHeading : ""
    address: controller ? controller.dynamicOptionsUrl : ""
}
