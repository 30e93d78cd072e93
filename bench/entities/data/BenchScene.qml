import QtQuick
import Lumo 1.0

// One level, one manager with pooling on and a small composite entity: a body, a label, two
// components and a timer.
Item {
    id: root
    width: 960
    height: 640

    function createBatch(count) {
        for (var i = 0; i < count; ++i)
            entityManager.createEntityFromComponentWithProperties(crate, {"x": i * 9, "y": (i % 10) * 60})
    }
    function removeAll() { entityManager.removeAllEntities() }
    function pooledCount() { return entityManager.getPooledEntityArrayByType("crate").length }
    function liveCount() { return entityManager.getEntityArrayByType("crate").length }

    Item {
        id: level
        anchors.fill: parent
    }

    EntityManager {
        id: entityManager
        entityContainer: level
        poolingEnabled: true
    }

    property Component crate: Component {
        EntityBase {
            id: crateEntity
            entityType: "crate"
            poolingEnabled: true
            width: 32
            height: 32
            property int hits: 0
            Rectangle {
                anchors.fill: parent
                color: crateEntity.hits > 0 ? "firebrick" : "peru"
                border.width: 2
            }
            Text {
                anchors.centerIn: parent
                text: crateEntity.entityId
                font.pixelSize: 8
            }
            ComponentBase { objectName: "boxCollider"; width: parent.width; height: parent.height }
            ComponentBase { objectName: "sound" }
            Timer { interval: 1000; repeat: true; running: crateEntity.visible }
            onUsedFromPool: hits = 0
        }
    }
}
