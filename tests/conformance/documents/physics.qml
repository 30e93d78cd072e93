// A box falls under gravity onto a static ground through the engine's physics world, which the
// engine's scheduler steps in both renderers.
import QtQuick 2.15
import Lumo 1.0

GameWindow {
    width: 160
    height: 120

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "black" }

        PhysicsWorld { gravity.y: -20 }

        EntityBase {
            entityType: "box"
            x: 70; y: 10; width: 20; height: 20
            Rectangle { anchors.fill: parent; color: "#ff0000" }
            BoxCollider { anchors.fill: parent; bodyType: Body.Dynamic }
        }
        EntityBase {
            entityType: "ground"
            x: 0; y: 100; width: 160; height: 20
            Rectangle { anchors.fill: parent; color: "#0000ff" }
            BoxCollider { anchors.fill: parent; bodyType: Body.Static }
        }
    }
}
