import QtQuick
import QtQuick.Window
import Tallowick

// The app window. Everything is laid out on one logical canvas (its size follows the text-size
// preference) scaled to fit the window, so sheets and dialogs scale with the screens. The
// controller (`app`) decides what each layer shows; the layers only follow it.
Window {
    id: window
    width: 450
    height: 800
    visible: true
    color: UI.BACKGROUND

    onClosing: (close) => { close.accepted = false; app.close_requested() }

    // Painted widgets render their textures at the canvas's on-screen scale.
    Binding {
        target: UI
        property: "render_scale"
        value: canvas.scale * Screen.devicePixelRatio
    }

    Item {
        id: canvas
        objectName: "canvas"
        width: UI.canvas_width
        height: UI.canvas_height
        anchors.centerIn: parent
        scale: Math.min(window.width / width, window.height / height)
        focus: true

        readonly property var modals: app.modals
        property string last_top: ""

        // Keys no focused control took: the table's shortcuts and the back action.
        Keys.onPressed: (event) => { event.accepted = app.key_pressed(event.key, event.isAutoRepeat) }
        Keys.onReleased: (event) => {
            if (event.key === Qt.Key_Back) {
                event.accepted = true
                app.system_back()
            }
        }

        Rectangle {
            anchors.fill: parent
            color: UI.BACKGROUND
        }
        Item {
            // On phones the screens keep clear of the notch and the system bars.
            anchors.fill: parent
            anchors.leftMargin: Platform.mobile ? Platform.safe_left / canvas.scale : 0
            anchors.topMargin: Platform.mobile ? Platform.safe_top / canvas.scale : 0
            anchors.rightMargin: Platform.mobile ? Platform.safe_right / canvas.scale : 0
            anchors.bottomMargin: Platform.mobile ? Platform.safe_bottom / canvas.scale : 0

            TableScreen {
                anchors.fill: parent
            }
            ResumeChoice {
                id: resume
                anchors.fill: parent
                visible: canvas.modals.resume
            }
            LobbyPage {
                id: lobby
                anchors.fill: parent
                visible: canvas.modals.lobby
            }
            BetSheet {
                id: bet_sheet
                onClosed: app._close_sheet()
            }
            MenuSheet {
                id: menu_sheet
                onClosed: app._close_sheet()
            }
            InfoSheet {
                id: info_sheet
                onClosed: app._close_sheet()
            }
            ConfirmDialog {
                id: confirm
                objectName: "confirm_dialog"
                onAccepted: app._accept_confirmation()
                onCancelled: app._cancel_confirmation()
            }
        }
        TipLayer {}

        // Opens and closes the sheets and the dialog as the controller says.
        function follow(sheet, open, heading) {
            if (open && !sheet.visible)
                sheet.open(heading)
            else if (!open && sheet.visible)
                sheet.visible = false
        }
        onModalsChanged: {
            follow(bet_sheet, modals.bet, modals.sheet_heading)
            follow(menu_sheet, modals.menu, modals.sheet_heading)
            follow(info_sheet, modals.info, modals.sheet_heading)
            if (modals.info)
                info_sheet.title = modals.sheet_heading
            if (modals.confirm && !confirm.visible)
                confirm.open(modals.confirm_heading, modals.confirm_message, modals.confirm_action)
            else if (!modals.confirm && confirm.visible)
                confirm.visible = false
            if (modals.top !== last_top) {
                last_top = modals.top
                Tips.clear()
            }
        }
    }
}
