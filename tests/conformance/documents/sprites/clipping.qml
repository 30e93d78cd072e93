import QtQuick 2.15
import Lumo 1.0

// Clipped sub-trees (scene scale 2): a Clipping of 40 x 30 holding a larger red rectangle and a green
// triangle polygon that reach past it, and a second Clipping turned by 30 degrees with a blue square.
GameWindow {
    width: 320
    height: 240

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "#202020" }
        Item {
            x: 10; y: 10
            Clipping {
                x: 10; y: 10; width: 40; height: 30
                Rectangle { x: -20; y: -20; width: 100; height: 40; color: "#ff0000" }
                PolygonItem {
                    fill: true
                    color: "#00ff00"
                    vertices: [Qt.point(20, 0), Qt.point(80, 0), Qt.point(20, 60)]
                }
            }
        }
        Clipping {
            x: 90; y: 40; width: 40; height: 40
            rotation: 30
            Rectangle { x: -20; y: -20; width: 80; height: 80; color: "#0000ff" }
        }
    }
}
