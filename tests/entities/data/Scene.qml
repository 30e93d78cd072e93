import QtQuick
import Lumo 1.0

// Test scene: a level item as the entity container, one manager with pooling on, and one component
// per entity kind the tests need. signalLog collects "<entityId>:<signal>" lines of the entities.
Item {
    id: root
    width: 400
    height: 300

    property var signalLog: []
    property var spare
    property var types: ["roost", "obstacle", "coin", "protected", "restorable", "UNDEFINED_ENTITY_TYPE"]

    // Registered/pooled counts per type: a compact picture of the manager's state.
    function census() {
        var parts = []
        for (var i = 0; i < types.length; ++i)
            parts.push(types[i] + "=" + entityManager.getEntityArrayByType(types[i]).length + "/"
                       + entityManager.getPooledEntityArrayByType(types[i]).length)
        return parts.join(" ")
    }

    function entityCount() { return level.children.length }

    Item {
        id: level
        objectName: "level"
        anchors.fill: parent
    }

    EntityManager {
        id: entityManager
        entityContainer: level
        poolingEnabled: true
    }

    property Component roost: Component {
        EntityBase {
            entityType: "roost"
            poolingEnabled: true
            width: 20
            height: 10
            onEntityCreated: root.signalLog.push(entityId + ":entityCreated:" + visible)
            onEntityDestroyed: root.signalLog.push(entityId + ":entityDestroyed:" + visible)
            onMovedToPool: root.signalLog.push(entityId + ":movedToPool:" + visible)
            onUsedFromPool: root.signalLog.push(entityId + ":usedFromPool:" + visible)
        }
    }
    property Component toyblock: Component {
        EntityBase { entityType: "obstacle"; variationType: "toyblock"; poolingEnabled: true }
    }
    property Component teddy: Component {
        EntityBase { entityType: "obstacle"; variationType: "teddy"; poolingEnabled: true; property int size: 3; toStoreProperties: ["size"] }
    }
    property Component choco: Component {
        EntityBase { entityType: "obstacle"; variationType: "choco"; poolingEnabled: true; property int size: 0; toStoreProperties: ["size"] }
    }
    property Component guarded: Component {
        EntityBase { entityType: "protected"; preventFromRemovalFromEntityManager: true }
    }
    property Component untyped: Component {
        EntityBase { }
    }
    property Component notAnEntity: Component {
        Item { }
    }
    property Component restorable: Component {
        Restorable { }
    }
}
