import QtQuick

// A decorative picture kept to its aspect ratio, centred and `art_height` pixels high.
Image {
    property int art_height: 120
    height: art_height
    fillMode: Image.PreserveAspectFit
    horizontalAlignment: Image.AlignHCenter
    smooth: true
}
