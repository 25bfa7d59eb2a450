import QtQuick
import Qemi.Core
import Qemi.Widgets
import Qemi.Profile
// The profile page; its content comes with the profile page itself.
SectionPlaceholder {
    objectName: "profileSubView"

    required property ProfileController controller
}
