import QtQuick

// The application logo, sized by its parent.
Image {
    source: "qrc:/assets/images/qemi_icon.png"
    fillMode: Image.PreserveAspectFit
    sourceSize: Qt.size(340, 340)
    smooth: true
}
