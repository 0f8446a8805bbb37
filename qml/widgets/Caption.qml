import QtQuick
import Tallowick

// A word-wrapping caption line of the kit's type scale.
Text {
    color: UI.MUTED
    font.pixelSize: UI.SIZE_CAPTION
    font.bold: false
    font.family: UI.font_family
    wrapMode: Text.WordWrap
    lineHeight: 1.1
}
