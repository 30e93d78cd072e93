import QtQuick
import Lumo 1.0

// A circular collider of radius pixels (must be set); the collider's position inside the entity is the
// top-left corner of the circle's bounding square. Contacts are handled on fixture.
ColliderBase {
    id: collider
    objectName: "circleCollider"
    colliderType: "circle"

    property alias fixture: circle
    property alias radius: circle.radius
    property alias friction: circle.friction
    property alias restitution: circle.restitution
    property alias density: circle.density
    property alias sensor: circle.sensor
    property alias categories: circle.categories
    property alias collidesWith: circle.collidesWith
    property alias groupIndex: circle.groupIndex

    fixtures: Circle {
        id: circle
        x: collider.x
        y: collider.y
        sensor: collider.collisionTestingOnlyMode
    }
}
