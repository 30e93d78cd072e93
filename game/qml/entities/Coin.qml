import QtQuick 2.15
import Lumo 1.0
import Box2D 1.0

// A grain of corn: the chicken picks it up by touching it. A sensor, pooled when picked up or when it
// scrolls out at the top.
EntityBase {
    id: coin

    entityType: "coin"
    poolingEnabled: true
    z: 1

    MultiResolutionImage {
        id: sprite
        source: Qt.resolvedUrl("../img/corn.png")
        width: 7
        height: 10
        x: -width / 2
        y: -height / 2
    }

    BoxCollider {
        x: sprite.x
        y: sprite.y
        width: sprite.width
        height: sprite.height
        bodyType: Body.Static
        sensor: true
    }
}
