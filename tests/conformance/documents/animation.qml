// A NumberAnimation of 1 s from 0 to 200: after 30 frames of 1/60 s it is half way.
import QtQuick 2.15

Rectangle {
    width: 240
    height: 40
    color: "black"
    Rectangle {
        y: 10; width: 20; height: 20; color: "#ff00ff"
        NumberAnimation on x { from: 0; to: 200; duration: 1000 }
    }
}
