import QtQuick
import QtQuick.Window
import Tallowick

// The app window. Everything is laid out on one logical canvas (its size follows the text-size
// preference) scaled to fit the window, so sheets and dialogs scale with the screens.
Window {
    id: window
    width: 450
    height: 800
    visible: true
    color: UI.BACKGROUND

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

        Rectangle {
            anchors.fill: parent
            color: UI.BACKGROUND
        }

        HomePlaceholder {
            anchors.fill: parent
        }
        TipLayer {}
    }
}
