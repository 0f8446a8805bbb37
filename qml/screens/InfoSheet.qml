import QtQuick
import Tallowick

// Seat details and the hand's action log: a heading and a scrolling text.
BottomSheet {
    id: sheet
    objectName: "info_sheet"
    preferred_height: 640
    readonly property real inner: Math.min(sheet.width, 760) - 64

    Body {
        objectName: "info_text"
        width: sheet.inner
        text: app.modals.info_text
        textFormat: Text.PlainText
    }
}
