import QtQuick
import Tallowick

// A seat's status word: a rounded pill for the action and result words, plain muted text for
// the others.
Rectangle {
    id: root
    property string text
    property bool pill: false
    property color fill: "transparent"
    property color text_color: UI.MUTED
    property int size: 14
    implicitWidth: label.implicitWidth + 16
    implicitHeight: size + 5
    radius: 9
    color: pill ? fill : "transparent"
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: root.text_color
        font.pixelSize: root.size
        font.family: UI.font_family
    }
}
