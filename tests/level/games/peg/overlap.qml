import QtQuick
import Lumo 1.0

// Obstacles met while a peg is dragged, on a level of 400 x 320 pixels with a raster of 40: the
// dragged peg starts on top of another one, a third peg and a wall share the cell at (200, 120), and
// the wall reaches on into the cell at (240, 120).
GameWindow {
    width: 400
    height: 320
    activeScene: scene

    EntityManager {
        id: entityManager
        entityContainer: level
        dynamicCreationEntityList: [Qt.resolvedUrl("Peg.qml"), Qt.resolvedUrl("Wall.qml")]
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

    Component.onCompleted: {
        entityManager.createEntityFromUrlWithProperties(Qt.resolvedUrl("Peg.qml"), {"x": 122, "y": 120})
        entityManager.createEntityFromUrlWithProperties(Qt.resolvedUrl("Peg.qml"), {"x": 200, "y": 120})
        entityManager.createEntityFromUrlWithProperties(Qt.resolvedUrl("Wall.qml"), {"x": 220, "y": 120})
        // Made last, the dragged peg is on top of the one it stands on.
        entityManager.createEntityFromUrlWithProperties(Qt.resolvedUrl("Peg.qml"), {"x": 120, "y": 120})
    }
}
