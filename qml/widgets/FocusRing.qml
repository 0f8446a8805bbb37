import QtQuick
import Tallowick

// The shared keyboard focus ring: 2 px of gold, shown only once keyboard or gamepad input was
// seen (UI.show_focus) and only on the focused control.
Rectangle {
    property bool shown: false
    anchors.margins: -3
    radius: UI.BUTTON_RADIUS + 2
    color: "transparent"
    border.width: 2
    border.color: UI.GOLD
    opacity: shown && UI.focus_visible ? 1 : 0
}
