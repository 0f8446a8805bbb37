import QtQuick
import Tallowick

// An open bottom sheet with a scrolled list, for the screenshot gallery.
Rectangle {
    color: UI.BACKGROUND
    property alias sheet: sheet
    Text { x: 20; y: 20; text: "牌桌"; color: UI.TEXT; font.pixelSize: 28 }
    BottomSheet {
        id: sheet
        preferred_height: 560
        Repeater {
            model: 8
            EntryButton { width: sheet.width - 64; title: "第 " + (index + 1) + " 项"; subtitle: "说明文字"; scroller: sheet.scroller }
        }
        footer: [PrimaryButton { text: "开始" }]
        Component.onCompleted: open("牌桌设置")
    }
}
