import QtQuick
import Tallowick

// The bet sheet: the amount the user is about to raise to, chosen by typing, sliding, one big
// blind less or more, or a quick size, then submitted with the raise button (or all in). The
// bet control behind `app.amount` keeps every part of it in step.
BottomSheet {
    id: sheet
    objectName: "bet_sheet"
    preferred_height: 540
    keyboard_height: Platform.keyboard_height / Math.max(0.01, UI.render_scale)

    readonly property var amount: app.amount
    readonly property var controls: app.controls
    readonly property real inner: width > 0 ? Math.min(sheet.width, 760) - 64 : 400

    function focus_field() {
        field.forceActiveFocus()
        field.selectAll()
    }

    Connections {
        target: app
        function onAmount_changed() { field.text = sheet.amount.field_text }
        function onFocus_amount_field() { sheet.focus_field() }
    }

    Caption {
        width: sheet.inner
        text: "“加到”是你本轮的总投入。选好金额后，点下方按钮确认。"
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
            enabled: sheet.controls.raise_enabled
            onClicked: app.adjust_amount(-1)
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
                readOnly: !sheet.amount.editable
                activeFocusOnTab: sheet.amount.editable
                inputMethodHints: sheet.amount.decimal ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly
                text: sheet.amount.field_text
                selectByMouse: true
                selectionColor: UI.GOLD
                selectedTextColor: UI.BACKGROUND
                onTextEdited: app.amount_edited(text)
                onAccepted: app.apply_amount_field()
                onActiveFocusChanged: if (!activeFocus) app.apply_amount_field()
            }
        }
        KitButton {
            objectName: "plus_button"
            width: 72
            requested_height: 60
            text: "+"
            font_size: 28
            tooltip: "增加 1 BB"
            enabled: sheet.controls.raise_enabled
            onClicked: app.adjust_amount(1)
        }
    }
    AmountSlider {
        objectName: "amount_slider"
        width: sheet.inner
        from: sheet.amount.slider_min
        to: sheet.amount.slider_max
        value: sheet.amount.slider_value
        enabled: sheet.amount.editable
        onMoved: (v) => app.slider_moved(v)
    }
    Caption {
        objectName: "amount_note"
        width: sheet.inner
        text: sheet.amount.note
        color: UI.TEXT
    }
    Grid {
        id: quick
        width: sheet.inner
        columns: 4
        spacing: 8
        Repeater {
            model: sheet.amount.quick
            KitButton {
                objectName: "quick_" + index
                width: (quick.width - 3 * quick.spacing) / 4
                requested_height: 48
                font_size: 17
                text: modelData
                tooltip: "仅填入本轮下注总额；必要时调整到合法范围，之后点击加注确认。"
                enabled: sheet.controls.raise_enabled
                scroller: sheet.scroller
                onClicked: app.quick_size(index)
            }
        }
    }

    footer: [
        KitButton {
            objectName: "all_in_button"
            width: (sheet.inner - 12) / 2
            requested_height: 72
            color: UI.ACTION_ALL_IN
            text: sheet.controls.all_in_text
            enabled: sheet.controls.all_in_enabled
            onClicked: app._submit_all_in()
        },
        KitButton {
            objectName: "raise_button"
            width: (sheet.inner - 12) / 2
            requested_height: 72
            color: UI.ACTION_RAISE
            text: sheet.amount.raise_text
            tooltip: "提交上方选定的本轮总额；R 键可聚焦输入框"
            enabled: sheet.controls.raise_enabled
            onClicked: app._submit_raise()
        }
    ]
}
