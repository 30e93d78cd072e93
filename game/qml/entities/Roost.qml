import QtQuick 2.15
import Lumo 1.0
import Box2D 1.0

// A roost: the wooden perch the chicken lands on. Solid, pooled when it scrolls out at the top.
EntityBase {
    id: roost

    entityType: "roost"
    poolingEnabled: true
    z: 1

    MultiResolutionImage {
        id: sprite
        source: Qt.resolvedUrl("../img/roost_higher.png")
        width: level.gridSize
        height: 8
        x: -width / 2
        y: -height / 2
    }

    BoxCollider {
        x: sprite.x
        y: sprite.y
        width: sprite.width
        height: sprite.height
        bodyType: Body.Static
    }
}
