import QtQuick 2.15
import Lumo 1.0

// Three square entities are created; the middle one is removed (pooled, hidden); then one more is
// created, which reuses the pooled entity at the top. Steps are 100 ms of animation time apart, so the
// bridge mirrors every state in between.
GameWindow {
    id: window
    width: 320
    height: 120

    EntityManager {
        id: entityManager
        entityContainer: scene
        poolingEnabled: true
    }

    Component {
        id: squareComponent
        EntityBase {
            entityType: "square"
            poolingEnabled: true
            width: 40
            height: 40
            Rectangle {
                anchors.fill: parent
                color: "#ffcc00"
            }
        }
    }

    Scene {
        id: scene
        width: 320
        height: 120
        Rectangle {
            anchors.fill: parent
            color: "#000000"
        }
    }

    // Driven by an animation, so that the steps follow the run's fixed frame step, not the wall clock.
    property int step: -1
    property real clock: 0
    property string middle
    property var middleEntity
    NumberAnimation on clock {
        from: 0
        to: 3
        duration: 300
    }
    onClockChanged: {
        while (step < Math.floor(clock) && step < 2)
            advance(++step)
    }

    function advance(s) {
        if (s === 0) {
            entityManager.createEntityFromComponentWithProperties(squareComponent, {x: 20, y: 40})
            middle = entityManager.createEntityFromComponentWithProperties(squareComponent, {x: 140, y: 40})
            entityManager.createEntityFromComponentWithProperties(squareComponent, {x: 260, y: 40})
        } else if (s === 1) {
            middleEntity = entityManager.getEntityById(middle)
            entityManager.removeEntityById(middle)
            console.log("POOLED " + entityManager.getPooledEntityArrayByType("square").length)
        } else if (s === 2) {
            var reused = entityManager.createEntityFromComponentWithProperties(squareComponent, {x: 140, y: 0})
            console.log("REUSED " + (entityManager.getEntityById(reused) === middleEntity) + " "
                        + entityManager.getEntityArrayByType("square").length)
        }
    }
}
