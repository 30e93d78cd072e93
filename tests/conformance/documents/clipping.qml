// clip: true on a turned and scaled rectangle, on a plain item with a Rotation transform and on a text;
// a turned, scaled and scrolled Flickable; at frame 10 the flickable and a clipped item rise above a
// bar that covered them.
import QtQuick 2.15

Rectangle {
    width: 240
    height: 160
    color: "#102030"

    Rectangle { x: 20; y: 20; width: 60; height: 50; color: "#404080"; clip: true; rotation: 20; scale: 1.2
        Rectangle { x: -20; y: -20; width: 200; height: 30; color: "#ff8000" }
        Rectangle { x: 10; y: 10; width: 10; height: 200; color: "#00ffff" } }
    Item { x: 110; y: 20; width: 50; height: 60; clip: true
        transform: Rotation { origin.x: 25; origin.y: 30; angle: -15 }
        Rectangle { x: -20; y: -20; width: 200; height: 30; color: "#ff8000" }
        Rectangle { x: 10; y: 10; width: 10; height: 200; color: "#00ffff" } }
    Text { x: 170; y: 20; width: 60; height: 12; clip: true; color: "white"; font.pixelSize: 16
        text: "Hens lay eggs" }
    Flickable { id: flickable; x: 40; y: 95; width: 80; height: 50; clip: true; contentX: 10; contentY: 15
        contentWidth: 300; contentHeight: 300; rotation: 10; scale: 0.9
        Rectangle { width: 300; height: 300; color: "#30a030" }
        Rectangle { x: 20; y: 20; width: 20; height: 20; color: "white" } }
    Item { id: clipped; x: 150; y: 95; width: 60; height: 50; clip: true
        Rectangle { width: 100; height: 100; color: "#0000ff" } }
    Rectangle { x: 30; y: 110; width: 210; height: 20; color: "#ff0000" }
    Timer { interval: 150; running: true; onTriggered: { flickable.z = 2; clipped.z = 2 } }
}
