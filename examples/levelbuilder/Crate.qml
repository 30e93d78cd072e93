import QtQuick
import Lumo 1.0

// A square crate that fills one raster cell.
EntityBaseDraggable {
    id: crate
    entityType: "crate"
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
        color: "#c08040"
        border.color: "#603010"
        border.width: 2
    }
    BoxCollider {
        id: collider
        x: -20
        y: -20
        width: 40
        height: 40
        bodyType: Body.Static
    }
}
