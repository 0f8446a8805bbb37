import QtQuick
import Tallowick

// A word-wrapping body line of the kit's type scale.
Text {
    color: UI.TEXT
    font.pixelSize: UI.SIZE_BODY
    font.bold: false
    font.family: UI.font_family
    wrapMode: Text.WordWrap
    lineHeight: 1.1
}
