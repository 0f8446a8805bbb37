import QtQuick
import Tallowick

// A word-wrapping title line of the kit's type scale.
Text {
    color: UI.TEXT
    font.pixelSize: UI.SIZE_TITLE
    font.bold: true
    font.family: UI.font_family
    wrapMode: Text.WordWrap
    lineHeight: 1.1
}
