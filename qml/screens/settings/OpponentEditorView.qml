pragma ComponentBehavior: Bound
import QtQuick
import Tallowick
import Tallowick.App

// The opponents page's editor: the roster of computer seats, the selected seat's card, its
// name, level and style, what the level means, and the published evaluation behind a link.
Column {
    id: root
    required property OpponentEditor editor
    property TouchScroll scroller: null
    // The name field, for scrolling it into view above the on-screen keyboard.
    readonly property Item name_field: field
    spacing: 12

    Caption {
        width: parent.width
        text: "点一位对手，再设置决策能力和风格。减少人数时，暂时离桌的座位配置仍会保留。"
    }
    Grid {
        id: roster
        width: parent.width
        columns: 5
        spacing: 10
        Repeater {
            model: root.editor.roster
            Rectangle {
                id: seat_button
                required property var modelData
                readonly property bool chosen: modelData.seat === root.editor.selected
                // The button's own text, for hover and accessibility only.
                readonly property string text: modelData.name + "\n" + modelData.label
                objectName: "editor_seat_" + modelData.seat
                visible: modelData.shown
                width: (roster.width - 4 * roster.spacing) / 5
                height: 96
                radius: 12
                color: chosen ? UI.HERO : UI.CARD
                border.width: chosen ? 2 : 1
                border.color: chosen ? UI.GOLD : "#2a4048"
                Accessible.name: text
                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    SeatAvatar {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 40
                        height: 40
                        seat: seat_button.modelData.seat
                        name: seat_button.modelData.name
                        active: seat_button.chosen
                    }
                    Caption {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: seat_button.width - 8
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                        text: seat_button.modelData.name
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onContainsMouseChanged: containsMouse ? Tips.hover(seat_button, seat_button.text) : Tips.leave(seat_button)
                    onClicked: if (!root.scroller || root.scroller.can_activate()) root.editor.select(seat_button.modelData.seat)
                }
            }
        }
    }
    KitPanel {
        kind: "hero"
        width: parent.width
        implicitHeight: Math.max(72, card_words.implicitHeight) + 2 * margin
        SeatAvatar {
            id: portrait
            width: 72
            height: 72
            seat: root.editor.selected
            name: root.editor.name
            active: true
        }
        Column {
            id: card_words
            x: portrait.width + 14
            width: parent.width - x
            spacing: 6
            Heading {
                objectName: "editor_heading"
                width: parent.width
                color: UI.GOLD
                text: root.editor.heading
            }
            Caption {
                objectName: "editor_detail"
                width: parent.width
                text: root.editor.detail
            }
        }
    }
    Body { width: parent.width; text: "名字 · 牌桌显示" }
    Rectangle {
        width: parent.width
        height: 56
        radius: 10
        color: UI.INSET
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? UI.GOLD : UI.BORDER
        TextInput {
            id: field
            objectName: "editor_name"
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            verticalAlignment: TextInput.AlignVCenter
            color: UI.TEXT
            font.pixelSize: 20
            font.family: UI.font_family
            selectByMouse: true
            activeFocusOnTab: true
            clip: true
            // Twelve code points at most; a longer entry is refused as typed.
            property string kept: root.editor.name
            text: root.editor.name
            onTextEdited: {
                if (Array.from(text).length > 12) {
                    const at = Math.max(0, cursorPosition - 1)
                    text = kept
                    cursorPosition = Math.min(at, text.length)
                    return
                }
                kept = text
                root.editor.set_name(text)
            }
        }
    }
    Body { width: parent.width; text: "决策能力" }
    SegmentedPicker {
        objectName: "editor_level"
        width: parent.width
        items: root.editor.level_items
        current: root.editor.level_index
        onItem_selected: (index) => root.editor.choose_level(index)
    }
    Body { width: parent.width; text: "行动风格" }
    SegmentedPicker {
        objectName: "editor_style"
        width: parent.width
        items: root.editor.style_items
        current: root.editor.style_index
        onItem_selected: (index) => root.editor.choose_style(index)
    }
    Caption {
        objectName: "editor_description"
        width: parent.width
        color: UI.TEXT
        text: root.editor.description
    }
    SecondaryButton {
        objectName: "editor_follow_default"
        width: parent.width
        scroller: root.scroller
        text: "所有座位的难度跟随默认"
        onClicked: root.editor.follow_default_everywhere()
    }
    Caption {
        width: parent.width
        text: "激进 ≠ 更强：主要改变下注、加注和诈唬倾向；偏被动更常过牌、跟注。实测强弱依次为入门、标准、进阶。没有真人对照数据，不能换算成真人段位。\n\n应用后从下一次电脑决策生效；已发生的行动不变。"
    }
    LinkButton {
        objectName: "editor_evaluation_link"
        scroller: root.scroller
        text: root.editor.evaluation_shown ? "查看实测牌力与适用范围 ▴" : "查看实测牌力与适用范围 ▾"
        onClicked: root.editor.toggle_evaluation()
    }
    KitPanel {
        kind: "inset"
        width: parent.width
        visible: root.editor.evaluation_shown
        implicitHeight: evaluation.implicitHeight + 2 * margin
        Caption {
            id: evaluation
            objectName: "editor_evaluation"
            width: parent.width
            color: UI.TEXT
            text: root.editor.evaluation_text
        }
    }
}
