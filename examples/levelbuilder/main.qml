import QtQuick
import Lumo 1.0

// A small level editor built from the engine's level components: drag crates and balls from the
// toolbar onto the raster of the level (a drop on a taken cell or outside the level is refused and
// shows red while dragging), press Save, and the level is there at the next start.
//
// It logs what happens as "LEVEL ..." lines: built and refused drops, saves and the loaded level.
GameWindow {
    id: window
    width: 480
    height: 320
    activeScene: scene

    EntityManager {
        id: entityManager
        entityContainer: level
        dynamicCreationEntityList: [Qt.resolvedUrl("Crate.qml"), Qt.resolvedUrl("Ball.qml")]
    }

    LevelEditor {
        id: levelEditor
        toStoreEntityTypes: ["crate", "ball"]
        toRemoveEntityTypes: ["crate", "ball"]
        onSaveLevelFinished: console.log("LEVEL saved", currentLevelName, "with",
                                         Object.keys(currentLevelData.entityData).length, "entities")
        onLoadLevelFinished: console.log("LEVEL loaded", currentLevelName, ":", window.placedEntities())
    }

    // The placed entities as "type x y" texts, sorted.
    function placedEntities() {
        var texts = []
        var types = ["crate", "ball"]
        for (var t = 0; t < types.length; ++t) {
            var entities = entityManager.getEntityArrayByType(types[t])
            for (var i = 0; i < entities.length; ++i) {
                if (entities[i].visible)
                    texts.push(types[t] + " " + entities[i].x + " " + entities[i].y)
            }
        }
        return texts.sort().join(", ")
    }

    Scene {
        id: scene
        width: 480
        height: 320
        gridSize: 40
        state: "levelEditing"
        states: State { name: "levelEditing" }

        // The level: 400 x 320 pixels; entities stand on the raster points 40 apart, cell centres
        // from (40, 40) to (360, 280).
        Item {
            id: level
            width: 400
            height: 320

            Rectangle {
                anchors.fill: parent
                color: "#203020"
            }
            Repeater {
                model: 10
                Rectangle { x: 20 + index * 40; y: 0; width: 1; height: 320; color: "#406040" }
            }
            Repeater {
                model: 8
                Rectangle { x: 0; y: 20 + index * 40; width: 400; height: 1; color: "#406040" }
            }
            PhysicsWorld {
                id: physicsWorld
                updatesPerSecondForPhysics: 60
            }
        }

        Rectangle {
            id: toolbar
            x: 400
            width: 80
            height: 320
            color: "#303040"
        }

        Repeater {
            model: [{"type": "Crate.qml", "y": 20}, {"type": "Ball.qml", "y": 80}]
            BuildEntityButton {
                id: buildButton
                x: 420
                y: modelData.y
                width: 40
                height: 40
                toCreateEntityType: Qt.resolvedUrl(modelData.type)
                creationProperties: ({})
                property bool built: false

                Rectangle {
                    anchors.fill: parent
                    color: "#505068"
                    border.color: "#a0a0c0"
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    radius: modelData.type === "Ball.qml" ? 14 : 0
                    color: modelData.type === "Ball.qml" ? "#4080e0" : "#c08040"
                }

                onEntityPressed: built = false
                onEntityWasBuilt: function (builtEntityId) {
                    built = true
                    var entity = entityManager.getEntityById(builtEntityId)
                    console.log("LEVEL built", entity.entityType, entity.x, entity.y)
                }
                onEntityReleased: {
                    if (built)
                        return
                    var preview = createdEntity
                    console.log("LEVEL refused", preview.entityType, "outOfBounds",
                                preview.__outOfBoundsX || preview.__outOfBoundsY,
                                "taken", preview.__collidingWithOtherTowers)
                }
            }
        }

        Button {
            id: saveButton
            x: 404
            y: 280
            width: 72
            height: 32
            text: "Save"
            onClicked: levelEditor.saveCurrentLevel({"levelMetaData": {"levelName": "Workshop"}})
        }
    }

    // The first stored level is shown again at the next start; without one a new level is made.
    Component.onCompleted: {
        var levels = levelEditor.authorGeneratedLevels
        if (levels && levels.length > 0)
            levelEditor.loadSingleLevel(levels[0])
        else
            levelEditor.createNewLevel({"levelMetaData": {"levelName": "Workshop"}})
    }
}
