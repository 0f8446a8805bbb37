import QtQuick
import Tallowick

// The playing surface held upright: the header bar, the table and the action dock with the turn
// label and the action buttons. Every text, visibility and enabled state comes from the
// controller (`app`); pressing a button only tells it.
Item {
    id: root
    objectName: "table_screen"

    readonly property var screen: app.screen
    readonly property var controls: app.controls
    // The content column: at most 540 wide, centred, inset by the safe area on phones.
    readonly property real column_width: Math.min(540, width - 24)

    Item {
        id: column
        width: root.column_width
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter

        // Header bar.
        Item {
            id: header
            width: parent.width
            height: 64
            Text {
                id: header_label
                objectName: "header_label"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - buttons.width - 12
                text: root.screen.header
                color: UI.GOLD
                font.pixelSize: 24
                font.bold: true
                font.family: UI.font_family
                elide: Text.ElideRight
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onContainsMouseChanged: containsMouse ? Tips.hover(header_label, root.screen.header_tip)
                                                          : Tips.leave(header_label)
                    onPressed: Tips.press(header_label)
                    onPressAndHold: Tips.hold(header_label, root.screen.header_tip)
                    onReleased: Tips.release(header_label)
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                IconButton {
                    objectName: "pause_button"
                    glyph: root.screen.pause_glyph
                    text: root.screen.pause_text
                    enabled: root.controls.has_table
                    onClicked: app._toggle_pause()
                }
                IconButton {
                    objectName: "more_button"
                    glyph: "more"
                    text: "更多"
                    onClicked: app._open_menu()
                }
            }
        }

        TableView {
            id: table_view
            objectName: "table_view"
            y: header.height
            width: parent.width
            height: dock.y - y - 8
            model: app.table
            onSeat_selected: (seat) => app._seat_details(seat)
        }

        // Action dock.
        Column {
            id: dock
            objectName: "action_dock"
            width: parent.width
            y: parent.height - height - 12
            spacing: 10

            Text {
                id: turn_label
                objectName: "turn_label"
                width: parent.width
                text: root.screen.turn
                color: UI.TEXT
                font.pixelSize: 19
                font.family: UI.font_family
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                lineHeight: 1.1
            }
            Row {
                width: parent.width
                spacing: 10
                visible: root.controls.actions_visible
                readonly property real cell: (width - 2 * spacing) / 3
                OutlineButton {
                    objectName: "fold_button"
                    width: parent.cell
                    requested_height: 72
                    text: "弃牌"
                    tooltip: "弃牌（快捷键 F）"
                    enabled: root.controls.fold_enabled
                    onClicked: app._human_action("fold")
                }
                KitButton {
                    objectName: "check_call_button"
                    width: parent.cell
                    requested_height: 72
                    color: UI.ACTION_CALL
                    text: root.controls.check_call_text
                    tooltip: "过牌或跟注（空格）"
                    enabled: root.controls.check_call_enabled
                    onClicked: app._human_action("check_call")
                }
                KitButton {
                    objectName: "opener_button"
                    width: parent.cell
                    requested_height: 72
                    color: UI.ACTION_RAISE
                    text: root.controls.opener_text
                    tooltip: "选择加注金额（R）"
                    enabled: root.controls.raise_enabled
                    onClicked: app._open_bet()
                }
            }
            PrimaryButton {
                objectName: "next_button"
                width: parent.width
                requested_height: 72
                visible: root.controls.next_visible
                enabled: root.controls.next_enabled
                text: root.controls.next_text
                onClicked: app._next_hand()
            }
        }
    }
}
