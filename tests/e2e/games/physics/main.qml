import QtQuick 2.15
import Lumo 1.0

// A box entity falls onto a static ground: after 120 frames of 1/60 s it rests on it.
GameWindow {
    width: 320
    height: 240

    EntityManager {
        id: entityManager
        entityContainer: scene
    }

    Scene {
        id: scene
        width: 320
        height: 240

        Rectangle {
            anchors.fill: parent
            color: "#000000"
        }

        PhysicsWorld {
            gravity.y: -20
        }

        EntityBase {
            entityType: "box"
            x: 150
            y: 40
            width: 20
            height: 20
            Rectangle {
                anchors.fill: parent
                color: "#ff0000"
            }
            BoxCollider {
                anchors.fill: parent
                bodyType: Body.Dynamic
            }
        }

        EntityBase {
            entityType: "ground"
            x: 0
            y: 200
            width: 320
            height: 40
            Rectangle {
                anchors.fill: parent
                color: "#0000ff"
            }
            BoxCollider {
                anchors.fill: parent
                bodyType: Body.Static
            }
        }
    }
}
