import QtQuick
import Tallowick
import Tallowick.App

// Shown at start-up when a table was left running: go on with it, or set up a new one.
Rectangle {
    id: root
    objectName: "resume_choice"
    color: UI.BACKGROUND
    visible: controller.open
    z: 80

    required property ResumeChoiceController controller

    readonly property real inner: Math.min(540, width - 24)
    onVisibleChanged: if (visible) Motion.fade_in(root)
    MouseArea { anchors.fill: parent }

    Column {
        width: root.inner
        anchors.centerIn: parent
        spacing: 18
        Art {
            width: parent.width
            art_height: 220
            source: "qrc:/assets/art/home-hero.png"
        }
        Title {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "德州扑克练习室"
        }
        Body {
            objectName: "resume_text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.controller.text
        }
        PrimaryButton {
            objectName: "resume_primary"
            width: parent.width
            requested_height: 72
            visible: root.controller.possible
            text: "继续上次的牌桌"
            onClicked: root.controller.resume()
        }
        KitButton {
            objectName: "resume_new"
            width: parent.width
            requested_height: 60
            text: "新开练习桌"
            onClicked: root.controller.new_table()
        }
    }
}
