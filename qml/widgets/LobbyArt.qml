pragma ComponentBehavior: Bound
import QtQuick
import Tallowick

// The lobby's decoration: three face-up cards fanned over thin gold rings and tick marks.
Item {
    id: root
    width: 300
    height: 265

    Repeater {
        model: [106, 122, 135]
        Rectangle {
            required property int modelData
            width: modelData * 2
            height: width
            radius: modelData
            x: root.width / 2 - modelData
            y: root.height / 2 - modelData
            color: "transparent"
            border.width: 1
            border.color: UI.alpha(UI.GOLD, 0.12)
        }
    }
    Repeater {
        model: 24
        Rectangle {
            id: tick
            required property int index
            width: 1.5
            height: 4
            color: UI.alpha(UI.GOLD, 0.3)
            x: root.width / 2 - width / 2
            y: root.height / 2 - 132
            transform: Rotation { origin.x: 0.75; origin.y: 132; angle: tick.index * 15 }
        }
    }
    Repeater {
        model: [49, 24, 12]
        CardView {
            required property int index
            required property int modelData
            width: 104
            height: 148
            motion: false
            card_id: modelData
            x: root.width / 2 - width / 2 + (index - 1) * 63
            y: root.height / 2 - height / 2 + Math.abs(index - 1) * 15
            rotation: (index - 1) * 0.19 * 180 / Math.PI
            antialiasing: true
        }
    }
}
