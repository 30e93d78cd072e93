import QtQuick
import Lumo 1.0

// A manager that learns its types from dynamicCreationEntityList: a component, a url value and a
// url string. The manager is declared before its container on purpose; it initialises once it
// completes with a valid container.
Item {
    id: root
    property Component teddy: Component {
        EntityBase { entityType: "obstacle"; variationType: "teddy"; poolingEnabled: true }
    }
    property Component roost: Component {
        EntityBase { entityType: "roost"; poolingEnabled: true }
    }

    EntityManager {
        id: entityManager
        entityContainer: level
        poolingEnabled: true
        dynamicCreationEntityList: [teddy, Qt.resolvedUrl("Coin.qml"), String(Qt.resolvedUrl("Composite.qml")), 7]
    }
    Item {
        id: level
        EntityBase { entityType: "waypoint" }
    }
}
