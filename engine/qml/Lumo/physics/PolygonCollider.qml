import QtQuick
import Lumo 1.0

// A convex polygon collider: 3 to 8 vertices (pixels, relative to the collider's position inside the
// entity), counter-clockwise on screen. Contacts are handled on fixture.
ColliderBase {
    id: collider
    objectName: "PolygonCollider"
    colliderType: "polygon"

    property alias fixture: polygon
    property alias vertices: polygon.vertices
    property alias friction: polygon.friction
    property alias restitution: polygon.restitution
    property alias density: polygon.density
    property alias sensor: polygon.sensor
    property alias categories: polygon.categories
    property alias collidesWith: polygon.collidesWith
    property alias groupIndex: polygon.groupIndex

    fixtures: Polygon {
        id: polygon
        x: collider.x
        y: collider.y
        sensor: collider.collisionTestingOnlyMode
    }
}
