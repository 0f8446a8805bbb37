import QtQuick
import Tallowick
import Tallowick.App

// The data page: what a backup holds, the export and import buttons, and the status line
// (progress while a job runs, with its cancel button, then the result).
Column {
    id: root
    required property DataPage page
    property TouchScroll scroller: null
    spacing: 14

    Heading { width: parent.width; text: "把牌局和学习记录带走" }
    Caption {
        width: parent.width
        text: "备份包含完整牌局（含隐藏底牌）、收藏、备注、课程进度、训练记录和重打分支。\n\n导入会合并，已有同名牌局优先保留。设备设置和当前普通牌桌进度不包含在这个备份中。"
    }
    PrimaryButton {
        objectName: "data_export"
        width: parent.width
        requested_height: 58
        font_size: 20
        scroller: root.scroller
        enabled: root.page.available && !root.page.busy
        text: "导出备份文件"
        onClicked: root.page.start_export()
    }
    SecondaryButton {
        objectName: "data_import"
        width: parent.width
        requested_height: 58
        scroller: root.scroller
        enabled: root.page.available && !root.page.busy
        text: "导入备份文件"
        onClicked: root.page.start_import()
    }
    Row {
        width: parent.width
        spacing: 12
        Caption {
            objectName: "data_status"
            width: parent.width - (cancel_job.visible ? cancel_job.width + 12 : 0)
            anchors.verticalCenter: parent.verticalCenter
            color: UI.TEXT
            text: root.page.status
        }
        OutlineButton {
            id: cancel_job
            objectName: "data_cancel"
            visible: root.page.busy
            text: "取消"
            onClicked: root.page.cancel_job()
        }
    }
}
