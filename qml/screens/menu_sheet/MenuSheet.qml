import QtQuick
import Tallowick
import Tallowick.App

// The table menu: the other places the table leads to, and the money unit in its footer.
BottomSheet {
    id: sheet
    objectName: "menu_sheet"
    preferred_height: 520
    readonly property real inner: Math.min(sheet.width, 760) - 64
    required property MenuSheetController controller

    readonly property bool wanted: controller.open
    onWantedChanged: {
        if (wanted && !visible)
            open(controller.heading)
        else if (!wanted && visible)
            visible = false
    }
    onClosed: controller.close()

    EntryButton {
        objectName: "menu_new_table"
        width: sheet.inner
        title: "新建牌桌"
        subtitle: "换人数或初始筹码，重新入座"
        icon_name: "settings-table"
        scroller: sheet.scroller
        onClicked: { sheet.close(); sheet.controller.new_table() }
    }
    EntryButton {
        objectName: "menu_action_log"
        width: sheet.inner
        title: "本手行动记录"
        subtitle: "本手的每一步行动、摊牌与分池"
        icon_name: "history"
        scroller: sheet.scroller
        onClicked: sheet.controller.action_log()
    }
    EntryButton {
        objectName: "menu_help"
        width: sheet.inner
        title: "玩法帮助"
        subtitle: "下注、单位、暂停与快捷键"
        icon_name: "help-table"
        scroller: sheet.scroller
        onClicked: sheet.controller.help()
    }

    footer: [
        Caption {
            height: 48
            verticalAlignment: Text.AlignVCenter
            text: "金额显示"
        },
        UnitSwitch {
            objectName: "unit_switch"
            current: sheet.controller.unit
            onItem_selected: (index) => sheet.controller.set_unit(index)
        }
    ]
}
