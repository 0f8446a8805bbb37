pragma ComponentBehavior: Bound
import QtQuick
import Tallowick

// A collapsible card: a header line ("－  " or "＋  " and the question) that toggles the text
// under it. Long texts come as paragraphs, each its own line block, built only while open.
KitPanel {
    id: root
    property string header
    property var paragraphs: []
    property bool expanded: false
    property bool small: false
    property TouchScroll scroller: null
    signal toggled

    implicitHeight: column.implicitHeight + 2 * margin

    Column {
        id: column
        width: parent.width
        spacing: 10
        Text {
            objectName: "header"
            width: parent.width
            text: root.header
            color: UI.GOLD
            font.pixelSize: root.small ? 18 : 20
            font.bold: true
            font.family: UI.font_family
            wrapMode: Text.WordWrap
            activeFocusOnTab: true
            Keys.onReturnPressed: root.toggled()
            Keys.onSpacePressed: root.toggled()
            FocusRing {
                anchors.fill: parent
                anchors.margins: -4
                shown: parent.activeFocus
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                onClicked: if (root.scroller === null || root.scroller.can_activate()) root.toggled()
            }
        }
        Repeater {
            model: root.expanded ? root.paragraphs : []
            Text {
                required property string modelData
                objectName: "body"
                width: column.width
                text: modelData
                color: UI.TEXT
                font.pixelSize: root.small ? 14 : UI.SIZE_BODY
                font.family: UI.font_family
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                lineHeight: 1.1
            }
        }
    }
}
