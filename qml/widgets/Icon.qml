import QtQuick

// An icon from assets/icons by name, `size` pixels square; absent when there is no such image.
Image {
    property string name
    property int size: 40
    width: size
    height: size
    sourceSize.width: size * 2
    sourceSize.height: size * 2
    source: name === "" ? "" : "qrc:/assets/icons/" + name + ".png"
    visible: status === Image.Ready
    fillMode: Image.PreserveAspectFit
    smooth: true
}
