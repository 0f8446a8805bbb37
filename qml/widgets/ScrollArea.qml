import QtQuick
import Tallowick

// The drag-to-scroll container with its 10 px scroll bar. Controls inside pass `scroller` to
// their buttons so that a drag never counts as a tap.
Item {
    id: root
    default property alias content: scroll.content_data
    readonly property alias scroller: scroll
    clip: true

    TouchScroll {
        id: scroll
        anchors.fill: parent
    }
    Rectangle {
        readonly property real range: Math.max(1, scroll.content_height)
        visible: scroll.content_height > root.height
        anchors.right: parent.right
        width: scroll.scroll_bar_width - 4
        radius: width / 2
        color: Qt.rgba(1, 1, 1, scroll.dragging ? 0.28 : 0.14)
        height: Math.max(24, root.height * root.height / range)
        y: (root.height - height) * (scroll.offset / Math.max(1, range - root.height))
    }
}
