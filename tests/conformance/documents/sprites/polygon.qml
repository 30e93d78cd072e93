import QtQuick 2.15
import Lumo 1.0

// Polygons and lines (scene scale 2): a filled red triangle, a closed green outline, a polygon filled
// with the 16 x 8 checker of tiles.png (orange and cyan 4 x 4 squares, repeated from the item's
// origin), a blue line of width 4 with a corner, and a half-transparent yellow square.
GameWindow {
    width: 320
    height: 240

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "#202020" }
        PolygonItem {
            x: 10; y: 10
            fill: true
            color: "#ff0000"
            vertices: [Qt.point(0, 0), Qt.point(30, 0), Qt.point(0, 30)]
        }
        PolygonItem {
            x: 50; y: 10
            color: "#00ff00"
            vertices: [Qt.point(0, 0), Qt.point(30, 0), Qt.point(30, 30), Qt.point(0, 30)]
        }
        PolygonItem {
            x: 90; y: 10
            texture: "tiles.png"
            vertices: [Qt.point(0, 0), Qt.point(40, 0), Qt.point(40, 24), Qt.point(0, 24)]
        }
        LineItem {
            x: 10; y: 60
            color: "#0000ff"
            lineWidth: 4
            points: [{ "x": 0, "y": 0 }, { "x": 60, "y": 0 }, { "x": 60, "y": 40 }]
        }
        PolygonItem {
            x: 100; y: 60
            fill: true
            color: "#ffff00"
            opacity: 0.5
            vertices: [Qt.point(0, 0), Qt.point(20, 0), Qt.point(20, 20), Qt.point(0, 20)]
        }
    }
}
