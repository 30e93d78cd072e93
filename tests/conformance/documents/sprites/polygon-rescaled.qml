import QtQuick 2.15
import Lumo 1.0

// Polygons whose ancestor is scaled up after they were first drawn (from 1 to 4 at 0.1 s): the green
// outline stays one pixel wide on screen and the filled red triangle keeps a sharp diagonal.
GameWindow {
    width: 240
    height: 160

    Scene {
        width: 240
        height: 160

        Rectangle { anchors.fill: parent; color: "#202020" }
        Item {
            id: holder
            x: 10
            y: 10
            transformOrigin: Item.TopLeft
            PolygonItem {
                color: "#00ff00"
                vertices: [Qt.point(0, 0), Qt.point(30, 0), Qt.point(30, 30), Qt.point(0, 30)]
            }
            PolygonItem {
                x: 20
                fill: true
                color: "#ff0000"
                vertices: [Qt.point(15, 5), Qt.point(35, 5), Qt.point(15, 25)]
            }
        }
        Timer { interval: 100; running: true; onTriggered: holder.scale = 4 }
    }
}
