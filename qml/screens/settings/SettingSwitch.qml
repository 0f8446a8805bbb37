import QtQuick
import Tallowick

// The settings' on/off toggle: a 56 × 32 pill with a round knob; its tooltip says the state.
Item {
    id: root
    property bool checked: false
    readonly property string tooltip: checked ? "已开启" : "已关闭"
    signal toggled(bool on)

    implicitWidth: 56
    implicitHeight: 48
    activeFocusOnTab: true

    function flip() { root.toggled(!root.checked) }

    Rectangle {
        id: track
        width: 56
        height: 32
        radius: 16
        anchors.centerIn: parent
        color: root.checked ? Qt.lighter(UI.GREEN, 1.1) : "#2c3f47"
        Rectangle {
            width: 24
            height: 24
            radius: 12
            y: 4
            x: root.checked ? track.width - width - 4 : 4
            color: UI.TEXT
            Behavior on x { enabled: UI.motion; NumberAnimation { duration: 120 } }
        }
    }
    FocusRing {
        anchors.fill: track
        radius: 18
        shown: root.activeFocus
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: containsMouse ? Tips.hover(root, root.tooltip) : Tips.leave(root)
        onPressed: Tips.press(root)
        onReleased: Tips.release(root)
        onClicked: root.flip()
    }
    Keys.onSpacePressed: root.flip()
}
