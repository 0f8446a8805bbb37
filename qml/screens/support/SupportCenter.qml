pragma ComponentBehavior: Bound
import QtQuick
import Tallowick
import Tallowick.App

// The support center: a header with the back button and the title, a scrolling body (the
// overview, a topic's question cards or the licence page) and the status line under it.
Rectangle {
    id: root
    objectName: "support"
    color: UI.BACKGROUND
    visible: controller.open
    z: 97

    required property SupportController controller
    readonly property real inner: Math.min(720, width - 40)

    onVisibleChanged: if (visible) Motion.fade_in(root)
    MouseArea { anchors.fill: parent }

    Connections {
        target: root.controller
        function onPage_changed() { area.scroller.reset_scroll(0) }
    }

    Item {
        id: head
        width: root.inner
        height: 64
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        OutlineButton {
            id: back
            objectName: "support_back"
            anchors.verticalCenter: parent.verticalCenter
            text: "‹ 返回"
            onClicked: root.controller.back_action()
        }
        Text {
            objectName: "support_title"
            anchors.left: back.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.title
            color: UI.GOLD
            font.pixelSize: UI.SIZE_TITLE
            font.bold: true
            font.family: UI.font_family
            elide: Text.ElideRight
        }
    }

    ScrollArea {
        id: area
        width: root.inner
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: head.bottom
        anchors.topMargin: 12
        anchors.bottom: status.top
        anchors.bottomMargin: 10

        Column {
            width: area.width - 12
            spacing: 14

            Heading {
                objectName: "support_version"
                width: parent.width
                visible: root.controller.topic === -1
                text: root.controller.version_heading
            }
            Caption {
                objectName: "support_caption"
                width: parent.width
                text: root.controller.caption
            }

            // The overview.
            Column {
                width: parent.width
                spacing: 12
                visible: root.controller.topic === -1
                Repeater {
                    model: root.controller.topics
                    EntryButton {
                        required property var modelData
                        required property int index
                        objectName: "support_topic_" + index
                        width: parent.width
                        scroller: area.scroller
                        icon_name: modelData.icon
                        title: modelData.title
                        subtitle: modelData.subtitle
                        onClicked: root.controller.show_topic(index)
                    }
                }
                SecondaryButton {
                    objectName: "support_licences"
                    width: parent.width
                    requested_height: 60
                    scroller: area.scroller
                    text: "引擎与第三方许可"
                    onClicked: root.controller.show_licences()
                }
                SecondaryButton {
                    objectName: "support_download"
                    width: parent.width
                    requested_height: 60
                    scroller: area.scroller
                    text: "官网 · 下载与版本说明 ↗"
                    onClicked: root.controller.open_download_page()
                }
                SecondaryButton {
                    objectName: "support_copy"
                    width: parent.width
                    requested_height: 60
                    scroller: area.scroller
                    text: "复制诊断摘要"
                    onClicked: {
                        Platform.copy(root.controller.diagnostics())
                        root.controller.copied()
                    }
                }
            }

            // A topic.
            Column {
                width: parent.width
                spacing: 12
                visible: root.controller.topic >= 0 && root.controller.topic < 7
                Repeater {
                    model: root.controller.cards
                    HelpCard {
                        required property var modelData
                        required property int index
                        objectName: "support_card_" + index
                        width: parent.width
                        scroller: area.scroller
                        header: modelData.header
                        paragraphs: [modelData.answer]
                        expanded: modelData.expanded
                        onToggled: root.controller.toggle(index)
                    }
                }
                PrimaryButton {
                    objectName: "support_to_academy"
                    width: parent.width
                    visible: root.controller.academy_shown
                    scroller: area.scroller
                    text: "去学习路线"
                    onClicked: root.controller.go("academy")
                }
                PrimaryButton {
                    objectName: "support_to_data"
                    width: parent.width
                    visible: root.controller.data_shown
                    scroller: area.scroller
                    text: "打开数据与备份"
                    onClicked: root.controller.go("data")
                }
            }

            // The licences.
            Column {
                width: parent.width
                spacing: 12
                visible: root.controller.topic === 7
                Repeater {
                    model: root.controller.licences
                    HelpCard {
                        required property var modelData
                        required property int index
                        objectName: "support_licence_" + index
                        width: parent.width
                        scroller: area.scroller
                        header: modelData.header
                        paragraphs: modelData.paragraphs
                        expanded: modelData.expanded
                        small: true
                        onToggled: root.controller.toggle_licence(index)
                    }
                }
            }
        }
    }

    Caption {
        id: status
        objectName: "support_status"
        width: root.inner
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        horizontalAlignment: Text.AlignHCenter
        text: root.controller.status
    }
}
