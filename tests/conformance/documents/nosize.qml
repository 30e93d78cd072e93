// A root that declares no size: the run says so and the window takes its default size.
import QtQuick 2.15

Rectangle {
    color: "#40c040"
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 20
        height: 20
        color: "#4040c0"
    }
}
