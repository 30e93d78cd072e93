// A Timer of 100 ms under a fixed step of 1/60 s: it fires 20 times in 120 frames, and every firing
// moves the marker 10 pixels to the right.
import QtQuick 2.15

Rectangle {
    width: 240
    height: 40
    color: "black"
    property int fired: 0
    Timer {
        interval: 100
        repeat: true
        running: true
        onTriggered: {
            fired++
            marker.x += 10
            if (fired === 20)
                console.log("conformance: timer fired 20 times")
        }
    }
    Rectangle { id: marker; x: 0; y: 10; width: 10; height: 20; color: "#00ff00" }
}
