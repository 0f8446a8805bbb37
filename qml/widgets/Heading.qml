import QtQuick
import Tallowick

// A word-wrapping heading line of the kit's type scale.
Text {
    color: UI.GOLD
    font.pixelSize: UI.SIZE_HEADING
    font.bold: true
    font.family: UI.font_family
    wrapMode: Text.WordWrap
    lineHeight: 1.1
}
