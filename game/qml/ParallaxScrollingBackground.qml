import QtQuick 2.15
import Lumo 1.0

// Stand-in, until the engine offers ParallaxScrollingBackground: copies of one picture laid edge to
// edge along the y axis, moved at movementVelocity.y, each copy jumping to the far end of the row
// once it has left the view. Only vertical motion, which is all the game uses.
Item {
    id: background

    objectName: "parallaxScrollingBackgroundItem"
    property url sourceImage
    property bool mirrorSecondImage: false
    property point movementVelocity: Qt.point(0, 0)
    property bool running: true

    width: copy1.width
    height: copy1.height

    MovementAnimation {
        id: mover
        target: row
        property: "y"
        velocity: background.movementVelocity.y
        running: background.running
    }

    Item {
        id: row
        property real copyHeight: copy1.height
        onYChanged: {
            if (copyHeight <= 0)
                return
            var copies = [copy1, copy2, copy3]
            for (var i = 0; i < copies.length; ++i) {
                var c = copies[i]
                if (background.movementVelocity.y < 0 && y + c.y + copyHeight < -copyHeight / 2)
                    c.y += 3 * copyHeight
                else if (background.movementVelocity.y > 0 && y + c.y > background.height + copyHeight / 2)
                    c.y -= 3 * copyHeight
            }
        }
        MultiResolutionImage { id: copy1; source: background.sourceImage }
        MultiResolutionImage { id: copy2; source: background.sourceImage; y: copy1.height }
        MultiResolutionImage { id: copy3; source: background.sourceImage; y: 2 * copy1.height }
    }
}
