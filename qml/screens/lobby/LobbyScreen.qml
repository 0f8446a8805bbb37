import QtQuick
import Tallowick
import Tallowick.App

// The lobby: how many seats, how deep, who the computer opponents are, and the start button.
Rectangle {
    id: root
    objectName: "lobby"
    color: UI.BACKGROUND
    visible: controller.open
    z: 90

    required property LobbyController controller
    readonly property real inner: Math.min(540, width - 24)

    onVisibleChanged: if (visible) { area.scroller.reset_scroll(0); Motion.fade_in(root) }
    MouseArea { anchors.fill: parent }

    Item {
        id: head
        width: root.inner
        height: 72
        anchors.horizontalCenter: parent.horizontalCenter
        OutlineButton {
            objectName: "lobby_back"
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.back_text
            onClicked: root.controller.close()
        }
        Title {
            anchors.centerIn: parent
            text: "新建牌桌"
        }
    }
    ScrollArea {
        id: area
        width: root.inner
        anchors.horizontalCenter: parent.horizontalCenter
        y: head.height
        height: bottom.y - y - 12
        Column {
            width: area.width - 10
            spacing: 14
            Heading { text: "01  人数"; width: parent.width }
            Caption { text: "包含你自己。2 人是单挑，6 人是常见的短桌。"; width: parent.width }
            SegmentedPicker {
                objectName: "count_picker"
                width: parent.width
                items: ["2 人", "3 人", "4 人", "5 人", "6 人"]
                current: root.controller.count - 2
                onItem_selected: (index) => root.controller.select_count(index + 2)
            }
            Heading { text: "02  初始筹码"; width: parent.width }
            SegmentedPicker {
                objectName: "depth_picker"
                width: parent.width
                items: ["15 BB", "50 BB", "100 BB", "200 BB"]
                current: root.controller.depth_index
                onItem_selected: (index) => root.controller.select_depth(index)
            }
            Caption { text: "15 BB 练短筹码的全押或弃牌；筹码越深，翻牌后的决定越多。"; width: parent.width }
            Heading { text: "03  电脑对手"; width: parent.width }
            Grid {
                id: grid
                objectName: "opponent_grid"
                width: parent.width
                columns: 5
                spacing: 8
                Repeater {
                    model: root.controller.opponents
                    Rectangle {
                        id: cell
                        required property int seat
                        required property string name
                        required property string level
                        required property string tooltip
                        objectName: "opponent_" + seat
                        // The qmllint of Qt 6.4 takes the document's ids for unqualified names
                        // inside a delegate, though they resolve there at run time.
                        width: (grid.width - 4 * grid.spacing) / 5 // qmllint disable unqualified
                        height: 128
                        // A plain tile: it only shows who sits there, so it does not look like a
                        // button.
                        color: "transparent"
                        Column {
                            anchors.centerIn: parent
                            spacing: 4
                            SeatAvatar {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 52
                                height: 52
                                seat: cell.seat
                                name: cell.name
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.name
                                textFormat: Text.PlainText
                                color: UI.TEXT
                                font.pixelSize: 16
                                font.family: UI.font_family
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.level
                                textFormat: Text.PlainText
                                color: UI.MUTED
                                font.pixelSize: 14
                                font.family: UI.font_family
                            }
                        }
                        MouseArea {
                            id: cell_area
                            anchors.fill: parent
                            hoverEnabled: true
                            onContainsMouseChanged: containsMouse ? Tips.hover(cell, cell.tooltip) : Tips.leave(cell)
                            onPressed: Tips.press(cell)
                            onPressAndHold: Tips.hold(cell, cell.tooltip)
                            onReleased: Tips.release(cell)
                            onClicked: root.controller.configure(cell.seat) // qmllint disable unqualified
                        }
                    }
                }
            }
            LinkButton {
                objectName: "lobby_configure"
                scroller: area.scroller
                text: "逐个设置难度和风格 ›"
                onClicked: root.controller.configure(1)
            }
        }
    }
    Column {
        id: bottom
        width: root.inner
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - height - 16
        spacing: 12
        Caption {
            objectName: "lobby_summary"
            width: parent.width
            text: root.controller.summary
            color: UI.TEXT
        }
        PrimaryButton {
            objectName: "lobby_start"
            width: parent.width
            requested_height: 72
            text: root.controller.start_text
            onClicked: root.controller.commit()
        }
    }
}
