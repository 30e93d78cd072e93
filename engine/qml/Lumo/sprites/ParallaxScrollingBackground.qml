import QtQuick 2.15
import Lumo 1.0

// An endless background: four copies of one picture (or of two alternating pictures) edge to edge along
// the direction of motion, moved at movementVelocity (logical pixels per second; one axis non-zero);
// each copy jumps one row length (four copies) to the far end once it is half a picture beyond the
// view. ratio is the parallax ratio of every copy under the cocos renderer; layout distances are
// divided by it, so that on screen the copies still lie edge to edge.
Item {
    id: background

    objectName: "parallaxScrollingBackgroundItem"

    property url sourceImage
    property url sourceImage2
    // Flip the second and fourth copy along the axis of motion.
    property bool mirrorSecondImage: sourceImage2.toString() === ""
    property point movementVelocity: Qt.point(0, 0)
    property point ratio: Qt.point(1, 1)
    property bool running: true
    property point __inversRatio: Qt.point(1 / ratio.x, 1 / ratio.y)
    property int __totalWidth: 2 * (image1.width + image2.width) * __inversRatio.x
    property int __totalHeight: 2 * (image1.height + image2.height) * __inversRatio.y
    // The clock used when the engine's scheduler is absent.
    property real __elapsed: 0
    property real __lastElapsed: 0

    function resetBackgrounds() {
    }

    function __resolved(source) {
        return source.toString() === "" ? "" : Qt.resolvedUrl(source, background)
    }

    // Copy k is placed `steps` picture lengths from copy 1, towards the side the pictures come from.
    function __place(v, steps1, steps2, length1, length2, inverse) {
        var distance = (steps1 * length1 + steps2 * length2) * inverse
        return v > 0 ? -distance : (v < 0 ? distance : 0)
    }

    function __wrapX() {
        if (__totalWidth <= 0)
            return // no picture (yet): nothing to lay out
        var copies = [copy1, copy2, copy3, copy4]
        var mx = movingItem.x
        for (var i = 0; i < copies.length; ++i) {
            var c = copies[i]
            if (movementVelocity.x > 0) {
                while (mx > c.limiterX) {
                    c.x = c.x - __totalWidth
                    c.limiterX = c.limiterX + __totalWidth
                }
            } else {
                while (mx < -c.limiterX) {
                    c.x = c.x + __totalWidth
                    c.limiterX = c.limiterX + __totalWidth
                }
            }
        }
    }

    function __wrapY() {
        if (__totalHeight <= 0)
            return
        var copies = [copy1, copy2, copy3, copy4]
        var my = movingItem.y
        for (var i = 0; i < copies.length; ++i) {
            var c = copies[i]
            if (movementVelocity.y > 0) {
                while (my > c.limiterY) {
                    c.y = c.y - __totalHeight
                    c.limiterY = c.limiterY + __totalHeight
                }
            } else {
                while (my < -c.limiterY) {
                    c.y = c.y + __totalHeight
                    c.limiterY = c.limiterY + __totalHeight
                }
            }
        }
    }

    // The motion, stepped by the engine's scheduler where there is one.
    Loader {
        active: typeof lumoScheduler !== "undefined"
        sourceComponent: Item {
            MovementAnimation {
                target: movingItem
                property: "x"
                velocity: background.movementVelocity.x
                running: background.running
            }
            MovementAnimation {
                target: movingItem
                property: "y"
                velocity: background.movementVelocity.y
                running: background.running
            }
        }
    }
    // Without the engine's scheduler the motion follows the QML animation clock, which also advances
    // exactly by a fixed frame step.
    // __elapsed runs from 0 to 1 every second.
    NumberAnimation on __elapsed {
        from: 0
        to: 1
        duration: 1000
        loops: Animation.Infinite
        running: typeof lumoScheduler === "undefined"
        paused: running && !background.running
    }
    on__ElapsedChanged: {
        var dt = __elapsed - __lastElapsed
        if (dt < 0)
            dt += 1
        __lastElapsed = __elapsed
        if (dt <= 0)
            return
        movingItem.x = movingItem.x + movementVelocity.x * dt
        movingItem.y = movingItem.y + movementVelocity.y * dt
    }

    Item {
        id: movingItem

        onXChanged: background.__wrapX()
        onYChanged: background.__wrapY()

        ParallaxItem {
            id: copy1
            objectName: "parallaxItem"
            property real limiterX: 1.5 * image1.width * background.__inversRatio.x
            property real limiterY: 1.5 * image1.height * background.__inversRatio.y
            ratio: background.ratio
            MultiResolutionImage { id: image1; objectName: "image1"; source: background.__resolved(background.sourceImage) }
        }
        ParallaxItem {
            id: copy2
            objectName: "parallaxItem2"
            property real limiterX: (image1.width + 1.5 * image2.width) * background.__inversRatio.x
            property real limiterY: (image1.height + 1.5 * image2.height) * background.__inversRatio.y
            x: background.__place(background.movementVelocity.x, 1, 0, image1.width, image2.width, background.__inversRatio.x)
            y: background.__place(background.movementVelocity.y, 1, 0, image1.height, image2.height, background.__inversRatio.y)
            ratio: background.ratio
            MultiResolutionImage {
                id: image2
                objectName: "image2"
                source: background.__resolved(background.sourceImage2.toString() !== "" ? background.sourceImage2
                                                                                          : background.sourceImage)
                mirrorX: background.mirrorSecondImage && background.movementVelocity.x !== 0
                mirrorY: background.mirrorSecondImage && background.movementVelocity.y !== 0
            }
        }
        ParallaxItem {
            id: copy3
            objectName: "parallaxItem3"
            property real limiterX: (2.5 * image1.width + image2.width) * background.__inversRatio.x
            property real limiterY: (2.5 * image1.height + image2.height) * background.__inversRatio.y
            x: background.__place(background.movementVelocity.x, 1, 1, image1.width, image2.width, background.__inversRatio.x)
            y: background.__place(background.movementVelocity.y, 1, 1, image1.height, image2.height, background.__inversRatio.y)
            ratio: background.ratio
            MultiResolutionImage { objectName: "image3"; source: image1.source }
        }
        ParallaxItem {
            id: copy4
            objectName: "parallaxItem4"
            property real limiterX: (2 * image1.width + 2.5 * image2.width) * background.__inversRatio.x
            property real limiterY: (2 * image1.height + 2.5 * image2.height) * background.__inversRatio.y
            x: background.__place(background.movementVelocity.x, 2, 1, image1.width, image2.width, background.__inversRatio.x)
            y: background.__place(background.movementVelocity.y, 2, 1, image1.height, image2.height, background.__inversRatio.y)
            ratio: background.ratio
            MultiResolutionImage { objectName: "image4"; source: image2.source; mirrorX: image2.mirrorX; mirrorY: image2.mirrorY }
        }
    }
}
