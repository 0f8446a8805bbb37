import QtQuick
import Tallowick

KitButton {
    kind: "link"
    color: "transparent"
}
