pragma ComponentBehavior: Bound
import QtQuick
import Tallowick
import Tallowick.App

// The backup file dialog drawn inside the canvas (phones): the folder, its sub-folders and
// backups, a file name when saving, and the choose and cancel buttons.
Rectangle {
    id: root
    objectName: "canvas_file_dialog"
    required property DataPage page
    color: Qt.rgba(0.025, 0.04, 0.065, 0.9)
    visible: page.dialog_open
    MouseArea { anchors.fill: parent }

    KitPanel {
        anchors.fill: parent
        anchors.margins: Math.min(parent.width, parent.height) * 0.05
        Column {
            id: top
            width: parent.width
            spacing: 10
            Heading {
                width: parent.width
                text: root.page.saving ? "保存 Tallowick 备份" : "选择 Tallowick 备份"
            }
            Caption { width: parent.width; text: root.page.folder; elide: Text.ElideLeft; wrapMode: Text.NoWrap }
            OutlineButton { objectName: "file_up"; text: "‹ 上一级"; onClicked: root.page.up() }
        }
        ScrollArea {
            id: list
            width: parent.width
            y: top.height + 10
            height: bottom.y - y - 10
            Column {
                width: list.width - 10
                spacing: 6
                Repeater {
                    model: root.page.entries
                    KitButton {
                        required property string modelData
                        width: parent.width
                        kind: "outline"
                        color: UI.INSET
                        scroller: list.scroller
                        text: modelData
                        onClicked: {
                            if (modelData.endsWith("/"))
                                root.page.enter(modelData)
                            else if (root.page.saving)
                                name.text = modelData
                            else
                                root.page.choose("file://" + root.page.folder + "/" + modelData)
                        }
                    }
                }
            }
        }
        Column {
            id: bottom
            width: parent.width
            y: parent.height - height
            spacing: 10
            Rectangle {
                visible: root.page.saving
                width: parent.width
                height: 52
                radius: 10
                color: UI.INSET
                border.width: 1
                border.color: UI.BORDER
                TextInput {
                    id: name
                    objectName: "file_name"
                    anchors.fill: parent
                    anchors.margins: 12
                    verticalAlignment: TextInput.AlignVCenter
                    color: UI.TEXT
                    font.pixelSize: 18
                    font.family: UI.font_family
                    clip: true
                    text: root.page.suggested_name
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 12
                OutlineButton {
                    objectName: "file_cancel"
                    text: "取消"
                    onClicked: root.page.close_dialog()
                }
                PrimaryButton {
                    objectName: "file_choose"
                    visible: root.page.saving
                    text: "保存"
                    onClicked: root.page.choose("file://" + root.page.folder + "/" + name.text)
                }
            }
        }
    }
}
