pragma ComponentBehavior: Bound
import QtQuick
import Tallowick
import Tallowick.App

// The learning center: a header with the back button and the title, the subtitle, a scrolling
// body (the overview, a question or a lesson's closing card) and the page's bottom button.
Rectangle {
    id: root
    objectName: "learning"
    color: UI.BACKGROUND
    visible: controller.open
    z: 98

    required property LearningController controller
    readonly property real inner: Math.min(720, width - 40)

    onVisibleChanged: if (visible) Motion.fade_in(root)
    MouseArea { anchors.fill: parent }

    Connections {
        target: root.controller
        function onPage_changed() { area.scroller.reset_scroll(0) }
        function onAnswer_changed() {
            const c = root.controller
            if (c.page !== "question" || !c.attempted)
                return
            // The explanation comes into view; after a right answer the next button takes focus.
            const bottom = feedback.y + feedback.height + questionPage.y
            area.scroller.reset_scroll(Math.max(0, Math.min(bottom - area.height + 16,
                                                            area.scroller.content_height - area.height)))
            if (c.answered)
                next.forceActiveFocus()
        }
    }

    Item {
        id: head
        width: root.inner
        height: 64
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        OutlineButton {
            id: back
            objectName: "learning_back"
            anchors.verticalCenter: parent.verticalCenter
            text: "‹ 返回"
            onClicked: root.controller.back_action()
        }
        Text {
            objectName: "learning_title"
            anchors.left: back.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.title
            color: UI.GOLD
            font.pixelSize: UI.SIZE_TITLE
            font.bold: true
            font.family: UI.font_family
            elide: Text.ElideRight
        }
    }
    Text {
        id: subtitle
        objectName: "learning_subtitle"
        width: root.inner
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: head.bottom
        anchors.topMargin: 4
        text: root.controller.subtitle
        color: UI.MUTED
        font.pixelSize: 18
        font.family: UI.font_family
        wrapMode: Text.WordWrap
    }

    ScrollArea {
        id: area
        width: root.inner
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: subtitle.bottom
        anchors.topMargin: 14
        anchors.bottom: next.top
        anchors.bottomMargin: 14

        Column {
            width: area.width - 12
            spacing: 14

            // The overview.
            Column {
                width: parent.width
                spacing: 14
                visible: root.controller.page === "overview"
                StatRow {
                    objectName: "learning_stats"
                    width: parent.width
                    items: [
                        { value: root.controller.lessons_text, caption: "已学完的课" },
                        { value: root.controller.questions_text, caption: "掌握的知识点", tint: UI.GOLD },
                        { value: String(root.controller.missed_count), caption: "待复习错题",
                          tint: root.controller.missed_count > 0 ? UI.DANGER : UI.TEXT }
                    ]
                }
                Text {
                    width: parent.width
                    text: "从看懂一手牌，到讲清一个决定。"
                    color: UI.TEXT
                    font.pixelSize: 25
                    font.bold: true
                    font.family: UI.font_family
                    wrapMode: Text.WordWrap
                }
                Caption {
                    width: parent.width
                    font.pixelSize: 17
                    text: "每课几个局面，先选择，再看理由。学习进度保存在本机，也包含在学习记录备份中。"
                }
                EntryButton {
                    objectName: "learning_review"
                    width: parent.width
                    visible: root.controller.missed_count > 0
                    scroller: area.scroller
                    icon_name: "review-mistakes"
                    title: root.controller.review_text
                    subtitle: "把做错的题再做一遍，答对后移出"
                    onClicked: root.controller.start_review()
                }
                Repeater {
                    model: root.controller.lessons
                    EntryButton {
                        required property var modelData
                        required property int index
                        objectName: "learning_lesson_" + index
                        width: parent.width
                        scroller: area.scroller
                        icon_name: modelData.icon
                        title: modelData.title
                        subtitle: modelData.subtitle
                        onClicked: root.controller.start_lesson(index)
                    }
                }
            }

            // A question.
            Column {
                id: questionPage
                width: parent.width
                spacing: 14
                visible: root.controller.page === "question"
                Text {
                    text: "先想一想"
                    color: UI.GOLD
                    font.pixelSize: 17
                    font.bold: true
                    font.family: UI.font_family
                }
                Text {
                    objectName: "learning_prompt"
                    width: parent.width
                    text: root.controller.prompt
                    color: UI.TEXT
                    font.pixelSize: 25
                    font.family: UI.font_family
                    wrapMode: Text.WordWrap
                    lineHeight: 1.15
                }
                Repeater {
                    model: root.controller.choices
                    AnswerButton {
                        required property string modelData
                        required property int index
                        objectName: "learning_choice_" + index
                        width: parent.width
                        scroller: area.scroller
                        text: modelData
                        enabled: root.controller.choice_enabled[index] === true
                        onClicked: root.controller.choose(index)
                    }
                }
                Body {
                    id: feedback
                    objectName: "learning_feedback"
                    width: parent.width
                    text: root.controller.feedback
                    color: !root.controller.attempted ? UI.MUTED
                           : root.controller.answered ? UI.TEXT : UI.GOLD
                }
            }

            // A lesson's closing card.
            KitPanel {
                kind: "hero"
                width: parent.width
                visible: root.controller.page === "closing"
                implicitHeight: closing.implicitHeight + 2 * margin
                Column {
                    id: closing
                    width: parent.width
                    spacing: 16
                    Text {
                        width: parent.width
                        text: "把理解带到真实决定里。"
                        color: UI.GOLD
                        font.pixelSize: 27
                        font.bold: true
                        font.family: UI.font_family
                        wrapMode: Text.WordWrap
                    }
                    Body {
                        objectName: "learning_closing_text"
                        width: parent.width
                        text: root.controller.closing_text
                    }
                    PrimaryButton {
                        objectName: "learning_practice"
                        width: parent.width
                        visible: root.controller.practice_offered
                        requested_height: 66
                        scroller: area.scroller
                        text: root.controller.practice_text
                        onClicked: root.controller.request_practice()
                    }
                    OutlineButton {
                        objectName: "learning_to_overview"
                        width: parent.width
                        requested_height: 60
                        scroller: area.scroller
                        text: "返回学习路线"
                        onClicked: root.controller.back_action()
                    }
                }
            }
        }
    }

    PrimaryButton {
        id: next
        objectName: "learning_next"
        width: root.inner
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        visible: root.controller.next_shown
        enabled: root.controller.next_enabled
        text: root.controller.next_text
        onClicked: root.controller.next()
    }
}
