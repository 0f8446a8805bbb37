import QtQuick
import Tallowick

// A thin 0..1 progress bar without a percentage; it takes no input.
Rectangle {
    property real rate: 0
    readonly property real value: Math.round(Math.max(0, Math.min(1, rate)) * 1000) / 1000
    implicitHeight: 6
    radius: 3
    color: "#223840"
    Rectangle {
        width: parent.width * parent.value
        height: parent.height
        radius: parent.radius
        color: UI.lighten(UI.GREEN, 0.15)
    }
}
