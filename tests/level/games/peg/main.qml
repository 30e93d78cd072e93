import QtQuick
import Lumo 1.0

// One peg on a level of 400 x 320 pixels with a raster of 40, dragged by the input script.
GameWindow {
    width: 400
    height: 320
    activeScene: scene

    EntityManager {
        id: entityManager
        entityContainer: level
        dynamicCreationEntityList: [Qt.resolvedUrl("Peg.qml")]
    }

    Scene {
        id: scene
        width: 400
        height: 320
        gridSize: 40
        state: "levelEditing"
        states: State { name: "levelEditing" }

        Item {
            id: level
            width: 400
            height: 320
            PhysicsWorld { updatesPerSecondForPhysics: 60 }
        }
    }

    Component.onCompleted: entityManager.createEntityFromUrlWithProperties(Qt.resolvedUrl("Peg.qml"), {"x": 120, "y": 120})
}
