import QtQuick
import Tallowick

// A square glyph button; its text only serves as the tooltip.
KitButton {
    kind: "glyph"
    color: UI.SECONDARY
    requested_height: 44
    width: snapped
}
