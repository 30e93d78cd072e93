// Plain Qt Quick items: rectangles (nested, rotated, scaled, half transparent), an image beside the
// document, a column and a row.
import QtQuick 2.15

Rectangle {
    width: 240
    height: 160
    color: "#102030"

    Rectangle { x: 10; y: 10; width: 50; height: 30; color: "#e04040" }
    Item {
        x: 70; y: 10
        Rectangle { x: 5; y: 5; width: 30; height: 20; color: "#40e040"
            Rectangle { x: 10; y: 5; width: 10; height: 10; color: "white" } }
    }
    Rectangle { x: 130; y: 15; width: 30; height: 30; color: "#4040e0"; rotation: 30 }
    Item { x: 180; y: 10; scale: 2; transformOrigin: Item.TopLeft
        Rectangle { width: 15; height: 10; color: "#e0e040" } }
    Image { x: 10; y: 60; source: "halves.png" }
    Image { x: 40; y: 60; width: 40; height: 20; source: "halves.png" }
    Column {
        x: 100; y: 60; spacing: 4
        Rectangle { width: 30; height: 10; color: "#ff8000" }
        Rectangle { width: 30; height: 10; color: "#00ff80" }
        Rectangle { width: 30; height: 10; color: "#8000ff" }
    }
    Row {
        x: 150; y: 60; spacing: 5
        Rectangle { width: 10; height: 40; color: "#ff0080" }
        Rectangle { width: 10; height: 40; color: "#80ff00" }
        Rectangle { width: 10; height: 40; color: "#0080ff"; opacity: 0.5 }
    }
    Item {
        x: 10; y: 110; opacity: 0.5
        Rectangle { width: 60; height: 30; color: "white" }
    }
    Rectangle { x: 90; y: 110; width: 40; height: 30; color: "#c0c0c0"; visible: false }
}
