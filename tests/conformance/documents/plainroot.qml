// A plain root item (no GameWindow) with a child anchored to its bottom-right corner: --size resizes
// the root with the window.
import QtQuick 2.15

Rectangle {
    width: 100
    height: 80
    color: "#c04040"
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 20
        height: 20
        color: "#4040c0"
    }
}
