import QtQuick
import Tallowick
import Tallowick.App

// The three-page introduction of a first run, above every other screen; it takes all pointer
// input while it shows.
Rectangle {
    id: root
    objectName: "onboarding"
    color: UI.BACKGROUND
    visible: controller.open
    z: 300

    required property OnboardingController controller
    readonly property real inner: Math.min(540, width - 40)

    onVisibleChanged: if (visible) Motion.fade_in(root)
    MouseArea { anchors.fill: parent }

    Item {
        id: pages
        width: root.inner
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 40
        anchors.bottom: controls.top
        anchors.bottomMargin: 20

        Column {
            objectName: "onboarding_page_1"
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            visible: root.controller.page === 0
            spacing: 20
            Art {
                width: parent.width
                art_height: 300
                source: "qrc:/assets/art/home-hero.png"
            }
            Title {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "你的私人扑克练习室"
            }
            Body {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "和电脑对手一手一手地打，随时可以暂停。\n完全离线，只用虚拟筹码，记录保存在这台手机上。"
            }
        }

        Column {
            objectName: "onboarding_page_2"
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            visible: root.controller.page === 1
            spacing: 16
            Title {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "从哪里开始？"
            }
            Body {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "按你现在的水平，挑一个入口开始。"
            }
            Repeater {
                model: [
                    { icon: "learn", title: "刚接触德州", caption: "学习路线：12 课，每课 5 个局面" },
                    { icon: "settings-table", title: "已经会玩", caption: "开一张 2–6 人的牌桌，对手强度可调" },
                    { icon: "train", title: "想打得更好", caption: "训练每组 5 题：先作答，再看评级和理由" }
                ]
                KitPanel {
                    id: card
                    required property var modelData
                    width: parent.width
                    implicitHeight: Math.max(icon.height, lines.implicitHeight) + 2 * margin
                    Icon {
                        id: icon
                        size: 44
                        anchors.verticalCenter: parent.verticalCenter
                        name: card.modelData.icon
                    }
                    Column {
                        id: lines
                        anchors.left: icon.right
                        anchors.leftMargin: 14
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Heading { width: parent.width; text: card.modelData.title }
                        Caption { width: parent.width; text: card.modelData.caption }
                    }
                }
            }
        }

        Column {
            objectName: "onboarding_page_3"
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            visible: root.controller.page === 2
            spacing: 20
            Art {
                width: parent.width
                art_height: 260
                source: "qrc:/assets/art/coach-idle.png"
            }
            Title {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "牌桌上的教练"
            }
            Body {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "牌桌右下角的教练头像，会陪你分析每个决定。\n先自己想一想，再点开教练看建议。\n一手结束后，点“复盘本手”回看关键的那一步。"
            }
        }
    }

    Column {
        id: controls
        width: root.inner
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        spacing: 14
        Text {
            objectName: "onboarding_dots"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.controller.dots
            color: UI.GOLD
            font.pixelSize: 18
            font.family: UI.font_family
        }
        PrimaryButton {
            objectName: "onboarding_next"
            width: parent.width
            text: root.controller.primary_text
            onClicked: root.controller.advance()
        }
        OutlineButton {
            objectName: "onboarding_skip"
            width: parent.width
            visible: root.controller.skip_shown
            text: "跳过"
            onClicked: root.controller.finish()
        }
    }
}
