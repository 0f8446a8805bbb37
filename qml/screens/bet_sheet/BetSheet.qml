import QtQuick
import Tallowick
import Tallowick.App

// The bet sheet: the amount the user is about to raise to, chosen by typing, sliding, one big
// blind less or more, or a quick size, then submitted with the raise button (or all in). The
// BetSheetController keeps every part of it in step.
BottomSheet {
    id: sheet
    objectName: "bet_sheet"
    preferred_height: 540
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
        function onAmount_changed() { field.text = sheet.controller.field_text }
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
                onAccepted: sheet.controller.apply_amount_field()
                onActiveFocusChanged: if (!activeFocus) sheet.controller.apply_amount_field()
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
        id: quick
        width: sheet.inner
        columns: 4
        spacing: 8
        Repeater {
            model: sheet.controller.quick
            KitButton {
                id: quick_button
                required property int index
                required property string modelData
                objectName: "quick_" + index
                width: (quick.width - 3 * quick.spacing) / 4
                requested_height: 48
                font_size: 17
                text: quick_button.modelData
                tooltip: "仅填入本轮下注总额；必要时调整到合法范围，之后点击加注确认。"
                enabled: sheet.controller.raise_enabled
                scroller: sheet.scroller
                onClicked: sheet.controller.quick_size(quick_button.index)
            }
        }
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
            enabled: sheet.controller.raise_enabled
            onClicked: sheet.controller.submit_raise()
        }
    ]
}
