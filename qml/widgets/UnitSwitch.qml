pragma ComponentBehavior: Bound
import QtQuick
import Tallowick

// Chooses how money reads: chips or big blinds.
Row {
    id: root
    property int current: 1
    signal item_selected(int index)
    spacing: 4

    Repeater {
        model: [{ text: "筹码", tip: "显示实际筹码数量" }, { text: "BB", tip: "按大盲显示金额，1 BB = 本桌大盲" }]
        KitButton {
            required property int index
            required property var modelData
            readonly property bool chosen: index === root.current
            objectName: "unit_" + index
            width: 54
            requested_height: 48
            font_size: 16
            color: chosen ? "#3d5145" : "#152c30"
            text: modelData.text
            tooltip: modelData.tip
            Rectangle {
                anchors.fill: parent
                visible: parent.chosen
                radius: UI.BUTTON_RADIUS
                color: "transparent"
                border.width: 1
                border.color: "#b79c64"
            }
            ink_override: chosen ? "#f2d79d" : "transparent"
            onClicked: {
                const changed = index !== root.current
                root.current = index
                if (changed)
                    root.item_selected(index)
            }
        }
    }
}
