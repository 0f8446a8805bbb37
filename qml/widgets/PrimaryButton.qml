import QtQuick
import Tallowick

KitButton {
    color: UI.GREEN
    requested_height: 60
    font_size: 22
}
