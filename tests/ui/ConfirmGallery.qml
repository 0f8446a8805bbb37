import QtQuick
import Tallowick

// An open confirmation dialog over the table, for the screenshot gallery.
Rectangle {
    color: UI.BACKGROUND
    ConfirmDialog {
        id: dialog
        Component.onCompleted: open("确认全押？", "你将把剩余的全部筹码推入底池，这一手之后不能撤回。", "确认全押")
    }
}
