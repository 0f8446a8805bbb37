import QtQuick
import Tallowick

// A figure over its caption, both centred.
Column {
    property string value
    property string caption
    property color tint: UI.TEXT
    spacing: 2
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: parent.value
        color: parent.tint
        font.pixelSize: 26
        font.bold: true
        font.family: UI.font_family
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: parent.caption
        color: UI.MUTED
        font.pixelSize: UI.SIZE_CAPTION
        font.family: UI.font_family
    }
}
