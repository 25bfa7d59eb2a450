import QtQuick

// The application logo, sized by its parent.
Image {
    source: "qrc:/assets/images/qemi_icon.png"
    fillMode: Image.PreserveAspectFit
    sourceSize.width: 340
    sourceSize.height: 340
    smooth: true
}
