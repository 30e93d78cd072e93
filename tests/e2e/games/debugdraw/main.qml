import QtQuick 2.15
import Lumo 1.0

// The debug view of a world under a plain Item root: nothing else draws, so no ancestor of the
// DebugDraw is mirrored into a node. A static 100 x 100 box at (50, 50).
Item {
    width: 200
    height: 200

    World {
        id: world
        gravity: Qt.point(0, 0)
    }

    Body {
        bodyType: Body.Static
        x: 50
        y: 50
        fixtures: Box {
            width: 100
            height: 100
        }
    }

    DebugDraw {
        world: world
        anchors.fill: parent
    }
}
