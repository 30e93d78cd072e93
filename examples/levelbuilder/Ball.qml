import QtQuick
import Lumo 1.0

// A round ball that fills one raster cell.
EntityBaseDraggable {
    id: ball
    entityType: "ball"
    width: 40
    height: 40
    colliderComponent: collider
    // The toolbar's hidden drag preview is protected; the placed entities log where they were dropped.
    onEntityReleased: {
        if (!preventFromRemovalFromEntityManager)
            console.log("LEVEL dropped", entityType, x, y)
    }

    Rectangle {
        x: -18
        y: -18
        width: 36
        height: 36
        radius: 18
        color: "#4080e0"
    }
    CircleCollider {
        id: collider
        x: -20
        y: -20
        radius: 20
        bodyType: Body.Static
    }
}
