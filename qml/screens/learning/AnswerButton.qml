import QtQuick
import Tallowick

// One answer of a question: 76 px at least, the letter and the choice text left-aligned and
// wrapping, in the kit's secondary colour with its press feedback and focus ring.
Item {
    id: root
    property string text
    property TouchScroll scroller: null
    signal clicked

    implicitHeight: Math.max(76, label.implicitHeight + 28)
    activeFocusOnTab: enabled
    scale: area.pressed && UI.motion ? 0.96 : 1
    Behavior on scale { enabled: UI.motion; NumberAnimation { duration: 80 } }

    function activate() {
        if (root.enabled && (root.scroller === null || root.scroller.can_activate()))
            root.clicked()
    }

    Rectangle {
        anchors.fill: parent
        radius: UI.BUTTON_RADIUS
        color: root.enabled ? UI.darken(face.color, 0.45) : "transparent"
    }
    Rectangle {
        id: face
        width: parent.width
        y: area.pressed ? 2 : 0
        height: parent.height - y - (!root.enabled ? 0 : area.pressed ? 1 : 3)
        radius: UI.BUTTON_RADIUS
        color: !root.enabled ? UI.blend(UI.SECONDARY, UI.BACKGROUND, 0.6)
                             : area.pressed ? UI.darken(UI.SECONDARY, 0.08)
                                            : area.containsMouse ? UI.lighten(UI.SECONDARY, 0.07) : UI.SECONDARY
        Text {
            id: label
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: root.enabled ? UI.TEXT : UI.darken(UI.MUTED, 0.35)
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            font.family: UI.font_family
            font.pixelSize: 18
            font.bold: true
        }
    }
    FocusRing {
        anchors.fill: parent
        shown: root.activeFocus
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        onClicked: root.activate()
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.activate()
            event.accepted = true
        }
    }
}
