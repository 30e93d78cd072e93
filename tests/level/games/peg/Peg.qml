import QtQuick
import Lumo 1.0

// A peg whose collider is much smaller than a raster cell: while it is dragged its own collider and
// its test collider part and meet again.
EntityBaseDraggable {
    entityType: "peg"
    width: 40
    height: 40
    colliderComponent: collider
    onEntityReleased: console.log("LEVEL dropped", entityType, x, y)

    Rectangle {
        x: -5
        y: -5
        width: 10
        height: 10
        color: "#e0e040"
    }
    BoxCollider {
        id: collider
        x: -5
        y: -5
        width: 10
        height: 10
        bodyType: Body.Static
    }
}
