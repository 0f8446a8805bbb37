import QtQuick
import Tallowick

// The screen shown until the app controller arrives: the table of a demonstration hand.
Item {
    id: root

    TableModel {
        id: demo
        Component.onCompleted: demo.show_demo()
    }

    TableView {
        anchors.fill: parent
        anchors.topMargin: 80
        model: demo
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 28
        text: "Tallowick · 德州扑克练习"
        color: UI.GOLD
        font.pixelSize: UI.SIZE_TITLE
        font.family: UI.font_family
    }
}
