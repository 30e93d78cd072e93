import QtQuick
import Lumo 1.0

// A wall across two raster cells, 50 x 10 pixels around its origin.
EntityBase {
    entityType: "wall"

    Rectangle {
        x: -25
        y: -5
        width: 50
        height: 10
        color: "#808080"
    }
    BoxCollider {
        x: -25
        y: -5
        width: 50
        height: 10
        bodyType: Body.Static
    }
}
