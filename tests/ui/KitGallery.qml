import QtQuick
import Tallowick

// Every kit control in each of its states, for the screenshot gallery.
Rectangle {
    color: UI.BACKGROUND
    Column {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 7
        Repeater {
            model: ["primary", "secondary", "outline", "raise"]
            Row {
                id: row
                readonly property string look: modelData
                spacing: 8
                Repeater {
                    model: ["", "hover", "pressed", "disabled"]
                    KitButton {
                        width: 121
                        kind: row.look === "outline" ? "outline" : "fill"
                        color: row.look === "primary" ? UI.GREEN : row.look === "raise" ? UI.ACTION_RAISE : UI.SECONDARY
                        requested_height: row.look === "primary" ? 60 : row.look === "secondary" ? 52 : 48
                        font_size: row.look === "primary" ? 22 : UI.button_font_size(snapped)
                        text: ["继续", "悬停", "按下", "不可用"][index]
                        preview_state: modelData === "disabled" ? "" : modelData
                        enabled: modelData !== "disabled"
                    }
                }
            }
        }
        Row {
            spacing: 8
            LinkButton { text: "查看规则" }
            LinkButton { text: "悬停" ; preview_state: "hover" }
            Repeater {
                model: ["pause", "play", "more", "close", "back"]
                IconButton { glyph: modelData; text: modelData }
            }
            IconButton { glyph: "pause"; enabled: false }
        }
        SegmentedPicker {
            width: parent.width
            Component.onCompleted: { add_item("入门"); add_item("标准"); add_item("进阶"); select(1) }
        }
        Row {
            spacing: 16
            UnitSwitch {}
            SwitchIcon { on: true; width: 56; height: 32; anchors.verticalCenter: parent.verticalCenter }
            SwitchIcon { on: false; width: 56; height: 32; anchors.verticalCenter: parent.verticalCenter }
            SliderGrabber { anchors.verticalCenter: parent.verticalCenter }
            SliderGrabber { highlighted: true; anchors.verticalCenter: parent.verticalCenter }
        }
        EntryButton {
            width: parent.width
            title: "训练室"
            icon_name: "train"
            subtitle: "从你打过的牌局中挑出关键决策"
            progress: 0.62
        }
        Row {
            spacing: 12
            EntryButton { width: 160; vertical: true; title: "学习中心"; subtitle: "十二节小课"; icon_name: "learn" }
            EntryButton { width: 160; vertical: true; title: "牌局回顾"; subtitle: ""; icon_name: "history" }
            FocusRing { width: 120; height: 50; shown: true; opacity: 1 }
        }
        ProgressBar { width: parent.width; rate: 0.35 }
        Title { text: "牌局回顾"; width: parent.width }
        Heading { text: "本手要点"; width: parent.width }
        Body { text: "翻牌后你在按钮位下注，对手跟注；转牌继续下注能让听牌付出代价。"; width: parent.width }
        Caption { text: "说明 15 · 小标题 21 · 正文 19 · 标题 28"; width: parent.width }
        StatRow {
            width: parent.width
            items: [{ value: "62%", caption: "胜率" }, { value: "+12.5", caption: "净赢 BB", tint: UI.SUCCESS }, { value: "38", caption: "手数" }]
        }
    }
}
