import QtQuick
import Qemi

// The profile page; its content comes with the profile page itself.
SectionPlaceholder {
    objectName: "profileSubView"

    required property ProfileController controller
}
