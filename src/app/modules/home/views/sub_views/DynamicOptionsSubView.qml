import QtQuick
import Qemi

// The page the portal configures for the student, under its own heading.
ContentWebCard {
    id: page
    objectName: "dynamicOptionsSubView"
    required property HomeController controller
    heading: controller ? controller.dynamicOptionsHeading : ""
    address: controller ? controller.dynamicOptionsUrl : ""
}
