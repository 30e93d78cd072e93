import QtQuick 2.15
import Lumo 1.0

// Everything together (scene scale 2): a parallax background moving left, a sequence of two
// animations that jumps from the first to the second at 0.5 s, a multi-resolution image (-hd: green),
// a polygon clipped to a Clipping's box, and a stopped sprite shown at frame 2 by setFrameNumber.
GameWindow {
    width: 320
    height: 240

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "#202020" }
        ParallaxScrollingBackground {
            sourceImage: "band.png"
            movementVelocity: Qt.point(-40, 0)
        }
        SpriteSequence {
            id: hero
            x: 30
            y: 90
            width: 20
            height: 20
            spriteSheetSource: "strip.png"
            Sprite { name: "walk"; frameWidth: 10; frameHeight: 10; frameCount: 4; frameRate: 10 }
            Sprite { name: "jump"; frameWidth: 10; frameHeight: 10; frameCount: 4; frameY: 10; frameRate: 10 }
        }
        MultiResolutionImage { x: 60; y: 80; source: "pic.png" }
        Clipping {
            x: 100; y: 70; width: 30; height: 30
            PolygonItem {
                fill: true
                color: "#ff8000"
                vertices: [Qt.point(-10, -10), Qt.point(60, 15), Qt.point(-10, 40)]
            }
        }
        SingleSpriteFromSpriteSheet {
            id: still
            x: 145
            y: 90
            spriteSheetSource: "strip.png"
            frameWidth: 10
            frameHeight: 10
            Component.onCompleted: {
                singleSprite.frameCount = 4
                singleSprite.setFrameNumber(2)
            }
        }
        NumberAnimation on opacity { from: 1; to: 0.999; duration: 500; onFinished: hero.goalSprite = "jump" }
    }
}
