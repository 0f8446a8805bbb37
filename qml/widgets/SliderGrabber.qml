import QtQuick
import Tallowick

// The round gold knob of the kit's sliders.
Rectangle {
    property bool highlighted: false
    width: 30
    height: 30
    radius: 15
    color: highlighted ? UI.lighten(UI.GOLD, 0.2) : UI.GOLD
    border.width: 2
    border.color: UI.lighten(UI.GOLD, 0.55)
}
