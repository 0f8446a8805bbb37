import QtQuick
import Tallowick
import Tallowick.App

// The bet sheet: the amount the user is about to raise to, chosen by typing, sliding, one big
// blind less or more, or a quick size, then submitted with the raise button (or all in). The
// BetSheetController keeps every part of it in step.
BottomSheet {
    id: sheet
    objectName: "bet_sheet"
    preferred_height: 530
    // A light backdrop: the cards, the board and the pot stay readable while sizing.
    backdrop_opacity: 0.35
    keyboard_height: Platform.keyboard_height / Math.max(0.01, UI.render_scale)

    required property BetSheetController controller
    readonly property real inner: width > 0 ? Math.min(sheet.width, 760) - 64 : 400

    function focus_field() {
        field.forceActiveFocus()
        field.selectAll()
    }

    readonly property bool wanted: controller.open
    onWantedChanged: {
        if (wanted && !visible)
            open(controller.heading)
        else if (!wanted && visible)
            visible = false
    }
    onClosed: controller.close()

    Connections {
        target: sheet.controller
        function onAmount_changed() {
            if (field.text !== sheet.controller.field_text)
                field.text = sheet.controller.field_text
        }
        function onFocus_amount_field() { sheet.focus_field() }
    }

    // The decision in view while sizing: your two cards, the board and the pot.
    Row {
        id: strip
        objectName: "decision_strip"
        width: sheet.inner
        height: 52
        spacing: 5
        // The qmllint of Qt 6.4 takes the document's ids for unqualified names inside a delegate,
        // though they resolve there at run time.
        // qmllint disable unqualified
        Repeater {
            model: 7
            CardView {
                id: strip_card
                required property int index
                objectName: "strip_card_" + strip_card.index
                readonly property int value: strip_card.index < 2 ? sheet.controller.hole[strip_card.index]
                                                                  : sheet.controller.board[strip_card.index - 2]
                width: 34
                height: 50
                y: 1
                motion: false
                four_color: sheet.controller.four_color
                onValueChanged: set_card(strip_card.value, four_color, false)
                Component.onCompleted: set_card(strip_card.value, four_color, false)
            }
        }
        // qmllint enable unqualified
        Text {
            y: (strip.height - height) / 2
            width: strip.width - 7 * 39
            horizontalAlignment: Text.AlignRight
            text: sheet.controller.pot_text
            color: UI.GOLD
            font.pixelSize: 18
            font.bold: true
            font.family: UI.font_family
            elide: Text.ElideRight
        }
    }
    Caption {
        width: sheet.inner
        text: "“加到”是你本轮的总投入，点下方按钮确认。"
    }
    Row {
        width: sheet.inner
        spacing: 10
        KitButton {
            objectName: "minus_button"
            width: 72
            requested_height: 60
            text: "−"
            font_size: 28
            tooltip: "减少 1 BB"
            enabled: sheet.controller.raise_enabled
            onClicked: sheet.controller.adjust_amount(-1)
        }
        Rectangle {
            width: parent.width - 2 * 72 - 2 * parent.spacing
            height: 60
            radius: 12
            color: UI.INSET
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? UI.GOLD : UI.BORDER
            TextInput {
                id: field
                objectName: "amount_field"
                anchors.fill: parent
                anchors.margins: 8
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                color: UI.TEXT
                font.pixelSize: 28
                font.bold: true
                font.family: UI.font_family
                readOnly: !sheet.controller.editable
                activeFocusOnTab: sheet.controller.editable
                inputMethodHints: sheet.controller.decimal ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly
                text: sheet.controller.field_text
                selectByMouse: true
                selectionColor: UI.GOLD
                selectedTextColor: UI.BACKGROUND
                onTextEdited: sheet.controller.amount_edited(text)
                onAccepted: sheet.controller.amount_entered()
                // Focus selects the amount, so typing replaces it.
                onActiveFocusChanged: activeFocus ? selectAll() : sheet.controller.apply_amount_field()
            }
        }
        KitButton {
            objectName: "plus_button"
            width: 72
            requested_height: 60
            text: "+"
            font_size: 28
            tooltip: "增加 1 BB"
            enabled: sheet.controller.raise_enabled
            onClicked: sheet.controller.adjust_amount(1)
        }
    }
    AmountSlider {
        objectName: "amount_slider"
        width: sheet.inner
        from: sheet.controller.slider_min
        to: sheet.controller.slider_max
        value: sheet.controller.slider_value
        enabled: sheet.controller.editable
        onMoved: (v) => sheet.controller.slider_moved(v)
    }
    Caption {
        objectName: "amount_note"
        width: sheet.inner
        text: sheet.controller.note
        color: UI.TEXT
    }
    Grid {
        id: quick_grid
        width: sheet.inner
        columns: 4
        spacing: 8
        // The qmllint of Qt 6.4 takes the document's ids for unqualified names inside a delegate,
        // though they resolve there at run time.
        // qmllint disable unqualified
        Repeater {
            model: sheet.controller.quick
            KitButton {
                id: quick_button
                required property int index
                required property string modelData
                objectName: "quick_" + index
                width: (quick_grid.width - 3 * quick_grid.spacing) / 4
                requested_height: 48
                font_size: 17
                text: quick_button.modelData
                tooltip: "仅填入本轮下注总额；必要时调整到合法范围，之后点击加注确认。"
                enabled: sheet.controller.raise_enabled
                color: quick_button.index === sheet.controller.quick_selected ? UI.GOLD : UI.SECONDARY
                scroller: sheet.scroller
                onClicked: sheet.controller.quick_size(quick_button.index)
            }
        }
        // qmllint enable unqualified
    }

    footer: [
        KitButton {
            objectName: "all_in_button"
            width: (sheet.inner - 12) / 2
            requested_height: 72
            color: UI.ACTION_ALL_IN
            text: sheet.controller.all_in_text
            enabled: sheet.controller.all_in_enabled
            onClicked: sheet.controller.submit_all_in()
        },
        KitButton {
            objectName: "raise_button"
            width: (sheet.inner - 12) / 2
            requested_height: 72
            color: UI.ACTION_RAISE
            text: sheet.controller.raise_text
            tooltip: "提交上方选定的本轮总额；R 键可聚焦输入框"
            enabled: sheet.controller.raise_enabled && sheet.controller.submittable
            onClicked: sheet.controller.submit_raise()
        }
    ]
}
