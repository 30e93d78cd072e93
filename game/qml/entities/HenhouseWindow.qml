import QtQuick 2.15
import Lumo 1.0
import Box2D 1.0

// A window of the henhouse: decoration on the wall. Its sensor box keeps roosts and other windows out
// of its cells when rows are made.
EntityBase {
    id: henhouseWindow

    entityType: "henhouseWindow"
    poolingEnabled: true

    MultiResolutionImage {
        id: sprite
        source: Qt.resolvedUrl("../img/window3.png")
        width: 64
        height: 60
    }

    BoxCollider {
        width: sprite.width
        height: sprite.height
        bodyType: Body.Static
        sensor: true
    }
}
