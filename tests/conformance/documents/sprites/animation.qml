import QtQuick 2.15
import Lumo 1.0

// A sequence of two grid animations of strip.png: "walk" loops through row 0 (red, green, blue, yellow)
// at 10 frames per second; after 0.5 s it jumps to "jump", row 1 (cyan, magenta, white, orange), which
// runs once at 100 ms per frame and hands back to "walk". A second sequence runs row 1 once and stays on
// its last frame; a third shows a single grid frame.
GameWindow {
    width: 320
    height: 240

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "#202020" }
        SpriteSequence {
            id: hero
            x: 40
            y: 40
            width: 20
            height: 20
            spriteSheetSource: "strip.png"
            Sprite { name: "walk"; frameWidth: 10; frameHeight: 10; frameCount: 4; frameRate: 10 }
            Sprite { name: "jump"; frameWidth: 10; frameHeight: 10; frameCount: 4; frameY: 10
                     frameDuration: 100; to: "walk" }
        }
        SpriteSequence {
            x: 40
            y: 90
            spriteSheetSource: "strip.png"
            Sprite { frameWidth: 10; frameHeight: 10; frameCount: 4; frameY: 10; frameRate: 5
                     loop: false; restoreOriginalFrame: false }
        }
        SingleSpriteFromSpriteSheet {
            x: 100
            y: 40
            spriteSheetSource: "strip.png"
            frameWidth: 10
            frameHeight: 10
            startFrameColumn: 3
            startFrameRow: 2
        }
        // Jumps once, in the middle of walk's third frame.
        NumberAnimation on opacity { from: 1; to: 0.999; duration: 500; onFinished: hero.jumpTo("jump") }
    }
}
