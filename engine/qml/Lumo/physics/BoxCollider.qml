import QtQuick
import Lumo 1.0

// A rectangular collider: the collider's own rectangle inside the entity (pixels). Contacts are
// handled on fixture, e.g. fixture.onBeginContact; the other entity is other.parent.parent.owningEntity.
ColliderBase {
    id: collider
    objectName: "boxCollider"
    colliderType: "box"

    property alias fixture: box
    property alias friction: box.friction
    property alias restitution: box.restitution
    property alias density: box.density
    property alias sensor: box.sensor
    property alias categories: box.categories
    property alias collidesWith: box.collidesWith
    property alias groupIndex: box.groupIndex

    fixtures: Box {
        id: box
        x: collider.x
        y: collider.y
        width: collider.width
        height: collider.height
        sensor: collider.collisionTestingOnlyMode
    }
}
