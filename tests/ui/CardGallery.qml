import QtQuick
import Tallowick

// Cards, chips, money displays, avatars, badges and the lobby art, for the screenshot gallery.
Rectangle {
    color: UI.BACKGROUND
    Column {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14
        Row {
            spacing: 6
            Repeater {
                model: [12, 24, 37, 50, -1, -2]
                CardView { width: 62; height: 88; card_id: modelData; highlight: index === 0 }
            }
        }
        Row {
            spacing: 6
            Repeater {
                model: [12, 24, 37, 50]
                CardView { width: 62; height: 88; card_id: modelData; four_color: true }
            }
            Repeater {
                model: [8, 21, 34, 47, -1]
                CardView { width: 26; height: 38; card_id: modelData; four_color: true; anchors.bottom: parent.bottom }
            }
        }
        Row {
            spacing: 10
            MoneyDisplay { width: 110; height: 60; role: "stack"; number_size: 30; Component.onCompleted: set_amount(123450, 10, false) }
            BetMarker { Component.onCompleted: update_amount(1500, 10, true) }
            MoneyDisplay { width: 200; height: 60; role: "pot"; number_size: 30; Component.onCompleted: set_amount(10005, 10, true) }
        }
        Row {
            spacing: 10
            MoneyDisplay { width: 54; height: 44; role: "stack"; number_size: 21; Component.onCompleted: set_amount(1234567, 10, false) }
            MoneyDisplay { width: 200; height: 60; role: "pot"; number_size: 30; caption: "已分配"; Component.onCompleted: set_amount(2400, 10, false) }
        }
        Row {
            spacing: 8
            Repeater {
                model: ["小夏", "阿岚", "米洛", "青禾", "诺亚", "橙子", "阿澈", "星野"]
                SeatAvatar { width: 44; height: 44; active: index === 2; Component.onCompleted: setup(index + 1, modelData) }
            }
        }
        Row {
            spacing: 8
            SeatBadge { width: 26; height: 26; text: "D" }
            SeatBadge { width: 26; height: 26; text: "SB"; tint: "#86bbb1" }
            SeatBadge { width: 26; height: 26; text: "BB"; tint: UI.BLUE }
            SeatBadge { width: 36; height: 36; text: "D" }
        }
        LobbyArt { anchors.horizontalCenter: parent.horizontalCenter }
    }
}
