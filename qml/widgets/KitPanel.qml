import QtQuick
import Tallowick

// A panel surface: rounded fill, a hairline border and a soft shadow underneath. `kind` "hero"
// and "inset" give the emphasised and the sunken surfaces.
Item {
    id: root
    property string kind: "card"
    property color color: kind === "hero" ? UI.HERO : kind === "inset" ? UI.INSET : UI.CARD
    property int radius: kind === "hero" ? 20 : kind === "inset" ? 10 : 14
    property int margin: kind === "hero" ? 20 : kind === "inset" ? 12 : 16
    default property alias content: inner.data

    Rectangle {
        visible: root.kind !== "inset"
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: root.radius
        color: Qt.rgba(0, 0, 0, 0.18)
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.color
        border.width: root.kind === "inset" ? 0 : 1
        border.color: "#30434a"
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.margin
    }
}
