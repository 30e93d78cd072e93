import QtQuick
import Lumo 1.0

// Entities declared in the document itself; the manager comes last.
Item {
    id: root
    property var entities: [first, second, third]
    Item {
        id: level
        EntityBase { id: first; entityType: "roost"; entityId: "myEntityId" }
        EntityBase { id: second; entityType: "roost" }
        EntityBase { id: third; entityType: "roost"; entityId: "myEntityId" }
    }
    EntityManager {
        id: entityManager
        objectName: "entityManager"
        entityContainer: level
    }
}
