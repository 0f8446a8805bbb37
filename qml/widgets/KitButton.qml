import QtQuick
import Tallowick

// The kit's button: the requested height snaps to the kit's sizes, four state styles (normal,
// hover, pressed, disabled) with a darker bottom edge, press feedback and the focus ring.
// `kind` picks the look: "fill" (the default), "outline", "link" or "glyph".
Item {
    id: root

    property string text
    property color color: UI.SECONDARY
    property int requested_height: 48
    property int font_size: UI.button_font_size(snapped)
    property string kind: "fill"
    property string glyph
    property string tooltip: text
    // A drag-to-scroll container around the button; a tap right after a drag does nothing.
    property TouchScroll scroller: null
    readonly property int snapped: kind === "link" ? 44 : UI.snap_height(requested_height)
    // Shows a state without a pointer ("hover" or "pressed"), for previews of the kit.
    property string preview_state
    readonly property bool hovered: area.containsMouse || preview_state === "hover"
    readonly property bool pressed: area.pressed || preview_state === "pressed"
    signal clicked

    implicitHeight: snapped
    implicitWidth: kind === "glyph" ? snapped : Math.max(UI.BUTTON_MIN_WIDTH, label.implicitWidth + 24)
    activeFocusOnTab: enabled
    opacity: 1.0

    function activate() {
        if (!enabled)
            return
        if (scroller !== null && !scroller.can_activate())
            return
        root.clicked()
    }

    readonly property color fill: !enabled ? UI.blend(color, UI.BACKGROUND, 0.6)
                                           : pressed ? UI.darken(color, 0.08)
                                                     : hovered ? UI.lighten(color, 0.07) : color
    // A fixed text colour for toggles that show their chosen state; transparent means none.
    property color ink_override: "transparent"
    readonly property color ink: ink_override.a > 0 ? ink_override : base_ink
    readonly property color base_ink: {
        if (kind === "link")
            return hovered ? UI.lighten(UI.SUCCESS, 0.2) : UI.SUCCESS
        if (kind === "outline")
            return enabled ? UI.TEXT : UI.darken(UI.MUTED, 0.35)
        if (!enabled)
            return UI.darken(UI.MUTED, 0.35)
        const base = UI.ink_for(color)
        return hovered && base === UI.TEXT ? "#ffffff" : base
    }

    scale: pressed && UI.motion ? 0.96 : 1.0
    Behavior on scale {
        enabled: UI.motion
        NumberAnimation { duration: 80 }
    }

    // The darker bottom edge shows under the face: 3 px, 1 px pressed, none when disabled.
    Rectangle {
        id: edge
        anchors.fill: parent
        radius: UI.BUTTON_RADIUS
        visible: root.kind === "fill" || root.kind === "glyph"
        color: root.enabled ? UI.darken(root.fill, 0.45) : "transparent"
    }
    Rectangle {
        id: face
        width: parent.width
        y: root.pressed ? 2 : 0
        height: parent.height - y - (!root.enabled || root.kind === "outline" || root.kind === "link" ? 0 : root.pressed ? 1 : 3)
        radius: UI.BUTTON_RADIUS
        color: {
            if (root.kind === "outline")
                return Qt.rgba(1, 1, 1, !root.enabled ? 0 : root.pressed ? 0.1 : root.hovered ? 0.06 : 0.02)
            if (root.kind === "link")
                return root.pressed ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
            return root.fill
        }
        border.width: root.kind === "outline" ? 1 : 0
        border.color: root.enabled ? UI.lighten(UI.BORDER, 0.15) : UI.darken(UI.BORDER, 0.2)

        Text {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 16)
            visible: root.kind !== "glyph"
            text: root.text
            color: root.ink
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font.family: UI.font_family
            font.pixelSize: root.font_size
            font.bold: root.kind !== "link"
        }
        GlyphIcon {
            anchors.fill: parent
            visible: root.kind === "glyph"
            glyph: root.glyph
            disabled: !root.enabled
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
        // Hover shows the tooltip after a pause on desktop; a long press shows it on touch and
        // does not count as a tap.
        onContainsMouseChanged: containsMouse ? Tips.hover(root, root.tooltip) : Tips.leave(root)
        onPressed: Tips.press(root)
        onPressAndHold: Tips.hold(root, root.tooltip)
        onReleased: Tips.release(root)
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.activate()
            event.accepted = true
        }
    }
}
