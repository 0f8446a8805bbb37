pragma Singleton
import QtQuick
import Tallowick

// The kit's small animations, shared by every screen.
QtObject {
    // Fades a visible item in from transparent over 0.16 s (nothing when motion is off).
    function fade_in(item) {
        if (!UI.motion || !item.visible)
            return
        fader.createObject(item, { target: item }).start()
    }
    // Scales an item up to `amount` over 0.09 s, then back with a back-out easing over 0.18 s.
    function pop(item, amount) {
        if (!UI.motion)
            return
        const properties = { target: item, amount: amount === undefined ? 1.08 : amount }
        const scaling = popper.createObject(item, properties) as Animation
        scaling.start()
    }

    property Component fader: Component {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 160
            onFinished: destroy()
        }
    }
    property Component popper: Component {
        SequentialAnimation {
            id: seq
            property Item target
            property real amount: 1.08
            NumberAnimation { target: seq.target; property: "scale"; to: seq.amount; duration: 90 }
            NumberAnimation { target: seq.target; property: "scale"; to: 1; duration: 180; easing.type: Easing.OutBack }
            onFinished: destroy()
        }
    }
}
