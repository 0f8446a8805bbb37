import QtQuick
import Tallowick
import Tallowick.App

// Seat details and the hand's action log: a heading and a scrolling text.
BottomSheet {
    id: sheet
    objectName: "info_sheet"
    preferred_height: 640
    readonly property real inner: Math.min(sheet.width, 760) - 64
    required property InfoSheetController controller

    readonly property bool wanted: controller.open
    onWantedChanged: {
        if (wanted && !visible)
            open(controller.heading)
        else if (!wanted && visible)
            visible = false
    }
    onClosed: controller.close()
    Connections {
        target: sheet.controller
        function onOpen_changed() {
            if (sheet.controller.open)
                sheet.title = sheet.controller.heading
        }
    }

    Body {
        objectName: "info_text"
        width: sheet.inner
        text: sheet.controller.text
        textFormat: Text.PlainText
    }
    SecondaryButton {
        objectName: "info_configure"
        width: sheet.inner
        visible: sheet.controller.opponent > 0
        text: "配置这位对手"
        onClicked: sheet.controller.configure()
    }
}
