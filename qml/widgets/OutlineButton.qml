import QtQuick
import Tallowick

KitButton {
    kind: "outline"
    color: UI.PANEL
    requested_height: 48
}
