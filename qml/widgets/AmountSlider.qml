import QtQuick
import Tallowick

// A horizontal slider over whole chip amounts with the kit's gold knob. It reports where the
// user moved it; the owner decides the value (the bet control may move it into the legal range).
Item {
    id: root
    property real from: 0
    property real to: 100
    property real value: 0
    signal moved(real value)

    implicitHeight: 44
    readonly property real span: Math.max(0, to - from)
    readonly property real ratio: span > 0 ? Math.max(0, Math.min(1, (value - from) / span)) : 1

    function value_at(x) {
        const r = Math.max(0, Math.min(1, (x - knob.width / 2) / Math.max(1, width - knob.width)))
        return Math.round(from + r * span)
    }

    Rectangle {
        x: knob.width / 2
        width: parent.width - knob.width
        height: 8
        radius: 4
        anchors.verticalCenter: parent.verticalCenter
        color: UI.BORDER
        opacity: root.enabled ? 1 : 0.5
        Rectangle {
            width: parent.width * root.ratio
            height: parent.height
            radius: 4
            color: UI.GOLD
        }
    }
    SliderGrabber {
        id: knob
        x: root.ratio * (root.width - width)
        anchors.verticalCenter: parent.verticalCenter
        highlighted: area.pressed
        opacity: root.enabled ? 1 : 0.5
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled && root.span > 0
        preventStealing: true
        onPressed: (mouse) => root.moved(root.value_at(mouse.x))
        onPositionChanged: (mouse) => { if (pressed) root.moved(root.value_at(mouse.x)) }
    }
}
