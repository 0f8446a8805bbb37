import QtQuick
import Tallowick

KitButton {
    color: UI.SECONDARY
    requested_height: 52
}
