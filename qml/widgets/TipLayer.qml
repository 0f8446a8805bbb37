import QtQuick
import Tallowick

// The tooltip bubble. One layer fills the logical canvas above everything else, so the bubble
// scales with the screens; it draws the shared `Tips` text next to the widget that asked for it.
Item {
    id: layer
    objectName: "tip_layer"
    anchors.fill: parent
    z: 1000

    function refresh() {
        if (!Tips.shown)
            return
        const target = Tips.target
        const rect = target.mapToItem(layer, 0, 0, target.width, target.height)
        const spot = Tips.place(rect, Qt.size(bubble.width, bubble.height), Qt.size(layer.width, layer.height))
        bubble.x = spot.x
        bubble.y = spot.y
    }

    Connections {
        target: Tips
        function onChanged() { layer.refresh() }
    }

    Rectangle {
        id: bubble
        objectName: "tip_bubble"
        visible: Tips.shown
        width: Math.min(label.implicitWidth, layer.width - 40) + 24
        height: label.implicitHeight + 16
        onWidthChanged: layer.refresh()
        onHeightChanged: layer.refresh()
        radius: 10
        color: "#e6102028"
        border.width: 1
        border.color: UI.lighten(UI.BORDER, 0.15)

        Text {
            id: label
            objectName: "tip_text"
            x: 12
            y: 8
            width: Math.min(implicitWidth, layer.width - 40)
            text: Tips.text
            textFormat: Text.PlainText
            color: UI.TEXT
            wrapMode: Text.Wrap
            lineHeight: 1.1
            font.family: UI.font_family
            font.pixelSize: UI.SIZE_CAPTION
        }
    }
}
