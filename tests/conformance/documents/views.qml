// Delegates are child items but no child objects: a Repeater row, a ListView, a GridView, a PathView
// and the items of an ObjectModel.
import QtQuick 2.15
import QtQml.Models 2.15

Rectangle {
    width: 240
    height: 160
    color: "black"

    Row {
        x: 10; y: 10; spacing: 4
        Repeater {
            model: ["#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff"]
            Rectangle { width: 16; height: 16; color: modelData }
        }
    }
    ListView {
        x: 10; y: 40; width: 40; height: 100
        clip: true
        model: 20
        delegate: Rectangle { width: 40; height: 10; color: index % 2 ? "#ff8000" : "#8000ff" }
    }
    GridView {
        x: 60; y: 40; width: 60; height: 60
        cellWidth: 20; cellHeight: 20
        model: 9
        delegate: Rectangle { width: 18; height: 18; color: Qt.rgba(index / 8, 1 - index / 8, 0.5, 1) }
    }
    PathView {
        x: 130; y: 40; width: 100; height: 100
        model: 4
        path: Path {
            startX: 50; startY: 10
            PathLine { x: 50; y: 90 }
        }
        delegate: Rectangle { width: 12; height: 12; color: "#ff00ff" }
    }
    ListView {
        x: 60; y: 110; width: 60; height: 40
        orientation: ListView.Horizontal
        model: ObjectModel {
            Rectangle { width: 20; height: 40; color: "#c0c0c0" }
            Rectangle { width: 20; height: 40; color: "#404040" }
            Rectangle { width: 20; height: 40; color: "#c0c0c0" }
        }
    }
}
