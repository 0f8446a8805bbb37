import QtQuick
import Tallowick

Rectangle {
    color: UI.BACKGROUND
}
