import QtQuick
import Tallowick

// A panel that rises from the bottom over a dimmed screen: a title with a "收起" button, a
// scrolling content column and a footer row. It lives inside the logical canvas.
Item {
    id: root
    property string title
    property int preferred_height: 610
    // Height of the on-screen keyboard in canvas pixels (phones); the panel sits above it.
    property real keyboard_height: 0
    default property alias content: column.data
    property alias footer: footer_row.data
    readonly property bool narrow: width < 850
    // How much the backdrop darkens the screen under the panel.
    property real backdrop_opacity: 0.88
    readonly property alias scroller: area.scroller
    signal closed

    anchors.fill: parent
    visible: false
    z: 100

    function open(heading) {
        title = heading
        visible = true
        area.scroller.reset_scroll(0)
        close_button.forceActiveFocus()
        Motion.fade_in(panel)
    }
    function close() {
        Platform.hide_keyboard()
        visible = false
        closed()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.015, 0.025, 0.04, root.backdrop_opacity)
        // Takes the pointer's hover too, so nothing under the sheet shows its tooltip.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.close()
        }
    }
    Rectangle {
        id: panel
        readonly property real available: Math.max(250, root.height - root.keyboard_height)
        width: root.narrow ? root.width : Math.min(760, root.width - 40)
        height: Math.min(root.preferred_height, available - 24)
        x: (root.width - width) / 2
        y: available - height
        radius: 22
        color: UI.PANEL
        border.width: 1
        border.color: "#30434a"
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }

        Item {
            id: header
            x: 22
            y: 22
            width: parent.width - 44
            height: Math.max(title_label.implicitHeight, close_button.height)
            Text {
                id: title_label
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - close_button.width - 12
                text: root.title
                color: UI.GOLD
                font.pixelSize: 26
                font.bold: true
                font.family: UI.font_family
                wrapMode: Text.WordWrap
            }
            OutlineButton {
                id: close_button
                objectName: "sheet_close"
                anchors.right: parent.right
                text: "收起"
                onClicked: root.close()
            }
        }
        ScrollArea {
            id: area
            x: 22
            y: header.y + header.height + 14
            width: parent.width - 44
            height: footer_row.y - y - (footer_row.children.length > 0 ? 14 : 0)
            Column {
                id: column
                width: area.width - 10
                spacing: 14
            }
        }
        Row {
            id: footer_row
            x: 22
            y: parent.height - 22 - height
            spacing: 12
        }
    }
}
