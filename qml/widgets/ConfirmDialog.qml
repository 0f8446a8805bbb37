import QtQuick
import Tallowick

// Asks before an action that cannot be undone: a caption, a title, a message and two buttons
// (keep things as they are, or go ahead).
Item {
    id: root
    property string title
    property string message
    property string action_text
    readonly property bool portrait: height > width
    signal accepted
    signal cancelled

    anchors.fill: parent
    visible: false
    z: 110

    function open(heading, text, action) {
        title = heading
        message = text
        action_text = action
        visible = true
        cancel_button.forceActiveFocus()
        Motion.fade_in(panel)
    }
    function cancel() {
        visible = false
        cancelled()
    }
    function accept() {
        visible = false
        accepted()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.02, 0.035, 0.05, 0.9)
        // Takes the pointer's hover too, so nothing under the dialog shows its tooltip.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }
    }
    Rectangle {
        id: panel
        width: root.portrait ? root.width - 32 : 600
        height: body.implicitHeight + 48
        anchors.centerIn: parent
        radius: 20
        color: UI.PANEL
        border.width: 1
        border.color: "#30434a"
        Column {
            id: body
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 12
            Text {
                text: "请确认这次操作"
                color: UI.GOLD
                font.pixelSize: 16
                font.family: UI.font_family
            }
            Text {
                width: parent.width
                text: root.title
                color: UI.TEXT
                font.pixelSize: 28
                font.bold: true
                font.family: UI.font_family
                wrapMode: Text.WordWrap
            }
            Text {
                width: root.portrait ? parent.width : 540
                text: root.message
                color: UI.MUTED
                font.pixelSize: 19
                font.family: UI.font_family
                wrapMode: Text.WordWrap
                lineHeight: 1.15
            }
            Item { width: 1; height: 6 }
            Grid {
                width: parent.width
                columns: root.portrait ? 1 : 2
                spacing: 12
                readonly property real cell: root.portrait ? width : (width - spacing) / 2
                OutlineButton {
                    id: cancel_button
                    objectName: "confirm_cancel"
                    width: parent.cell
                    requested_height: 54
                    text: "取消，保留当前状态"
                    onClicked: root.cancel()
                }
                KitButton {
                    objectName: "confirm_accept"
                    width: parent.cell
                    requested_height: 54
                    color: UI.ACTION_RAISE
                    text: root.action_text
                    onClicked: root.accept()
                }
            }
        }
    }
}
