import QtQuick
import Lumo 1.0

// A small composite entity: a sprite-like rectangle, a component that is a direct child and one that
// sits one level deeper.
EntityBase {
    entityType: "composite"
    poolingEnabled: true
    width: 16
    height: 16
    Rectangle { anchors.fill: parent; color: "steelblue" }
    ComponentBase { objectName: "boxCollider" }
    Item {
        ComponentBase { objectName: "circleCollider"; owningEntity: parent.parent }
    }
}
