import QtQuick 2.15

// A square moved by a NumberAnimation: with a fixed step every frame moves it by the same amount.
Rectangle {
    width: 160
    height: 120
    color: "#203040"

    Rectangle {
        width: 20
        height: 20
        y: 50
        color: "#ff0000"
        NumberAnimation on x { from: 0; to: 140; duration: 1000; loops: Animation.Infinite }
    }
}
