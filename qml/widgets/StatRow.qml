pragma ComponentBehavior: Bound
import QtQuick
import Tallowick

// An inset card with one Stat per item ({value, caption, tint}), 8 px apart.
KitPanel {
    id: root
    property var items: []
    kind: "inset"
    implicitHeight: row.implicitHeight + 2 * margin
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            model: root.items
            Stat {
                required property var modelData
                width: (root.width - 2 * root.margin - 8 * (root.items.length - 1)) / Math.max(1, root.items.length)
                value: modelData.value
                caption: modelData.caption
                tint: modelData.tint !== undefined ? modelData.tint : UI.TEXT
            }
        }
    }
}
