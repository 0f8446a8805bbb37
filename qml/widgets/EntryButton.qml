import QtQuick
import Tallowick

// A large card-coloured entry to another part of the app: icon, title, subtitle and a chevron
// (or a tall tile when vertical), with an optional progress bar.
Item {
    id: root
    property string title
    property string subtitle
    property string icon_name
    property bool vertical: false
    property real progress: -1
    property TouchScroll scroller: null
    readonly property string text: subtitle === "" ? title : title + "\n" + subtitle
    readonly property string tooltip: subtitle === "" ? title : title + "：" + subtitle
    readonly property int base_height: vertical ? 132 : 76
    signal clicked

    function setup(t, s, icon, v) { title = t; subtitle = s; icon_name = icon; vertical = v }
    function set_progress(rate) { progress = rate }
    function set_lines(t, s) { title = t; subtitle = s }

    implicitHeight: Math.max(base_height, body.implicitHeight + 28)
    activeFocusOnTab: true
    scale: area.pressed && UI.motion ? 0.96 : 1
    Behavior on scale { enabled: UI.motion; NumberAnimation { duration: 80 } }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: area.pressed ? UI.lighten(UI.CARD, 0.08) : area.containsMouse ? UI.lighten(UI.CARD, 0.05) : UI.CARD
        border.width: 1
        border.color: "#2a4048"
    }
    Icon {
        id: icon
        name: root.icon_name
        size: root.vertical ? 44 : 40
        x: 14
        y: root.vertical ? 14 : (root.height - height) / 2
    }
    Column {
        id: body
        x: root.vertical || !icon.visible ? 14 : icon.x + icon.width + 12
        y: root.vertical ? (icon.visible ? icon.y + icon.height + 10 : 14) : (root.height - implicitHeight) / 2
        width: root.width - x - (root.vertical ? 14 : 40)
        spacing: 4
        Text {
            width: parent.width
            text: root.title
            color: UI.TEXT
            font.pixelSize: 20
            font.bold: true
            font.family: UI.font_family
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: root.subtitle !== ""
            text: root.subtitle
            color: UI.MUTED
            font.pixelSize: UI.SIZE_CAPTION
            font.family: UI.font_family
            elide: Text.ElideRight
        }
        ProgressBar {
            visible: root.progress >= 0
            width: parent.width
            rate: root.progress
        }
    }
    Text {
        visible: !root.vertical
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: "›"
        color: UI.MUTED
        font.pixelSize: 30
        font.family: UI.font_family
    }
    FocusRing {
        anchors.fill: parent
        shown: root.activeFocus
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (root.scroller === null || root.scroller.can_activate()) root.clicked()
        onContainsMouseChanged: containsMouse ? Tips.hover(root, root.tooltip) : Tips.leave(root)
        onPressed: Tips.press(root)
        onPressAndHold: Tips.hold(root, root.tooltip)
        onReleased: Tips.release(root)
    }
    Keys.onReturnPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()
}
