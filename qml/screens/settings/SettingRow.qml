pragma ComponentBehavior: Bound
import QtQuick
import Tallowick
import Tallowick.App

// One setting: a card with the title, the hint as a caption and its control, a segmented
// picker or a switch. In portrait a picker stacks under its title; a switch stays beside it.
KitPanel {
    id: row
    required property SettingsController controller
    required property var entry
    property bool portrait: true
    readonly property bool picker: entry.kind === "picker"
    readonly property bool stacked: picker && portrait
    readonly property var value: controller.values[entry.key]

    visible: !entry.hidden
    implicitHeight: (stacked ? words.implicitHeight + 10 + 48 : Math.max(words.implicitHeight, 48)) + 2 * margin

    Column {
        id: words
        width: row.stacked ? parent.width : parent.width - (row.picker ? 300 : 72)
        spacing: 4
        Body { width: parent.width; text: row.entry.title }
        Caption { width: parent.width; text: row.entry.hint }
    }
    SegmentedPicker {
        objectName: row.picker ? "setting_" + row.entry.key : ""
        visible: row.picker
        width: row.stacked ? parent.width : 290
        x: parent.width - width
        y: row.stacked ? words.implicitHeight + 10 : (parent.height - height) / 2
        items: row.entry.items
        current: row.picker ? row.value : 0
        onItem_selected: (index) => row.controller.set_value(row.entry.key, index)
    }
    SettingSwitch {
        objectName: row.picker ? "" : "setting_" + row.entry.key
        visible: !row.picker
        x: parent.width - width
        y: (parent.height - height) / 2
        checked: !row.picker && row.value === true
        onToggled: (on) => row.controller.set_value(row.entry.key, on)
    }
}
