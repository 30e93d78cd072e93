import QtQuick 2.15
import Lumo 1.0

// Sprites that run their frames backwards: row 0 of strip.png (red, green, blue, yellow) at 10 frames
// per second from yellow to red, and the three frames of pack.json (plain, rotated, trimmed) at 200 ms
// a frame from the trimmed one to the plain one.
GameWindow {
    width: 320
    height: 240

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "#202020" }
        SpriteSequence {
            x: 40
            y: 40
            width: 20
            height: 20
            spriteSheetSource: "strip.png"
            Sprite { frameWidth: 10; frameHeight: 10; frameCount: 4; frameRate: 10; reverse: true }
        }
        SpriteSequenceFromFile {
            x: 100
            y: 40
            filename: "pack.json"
            Sprite { frameNames: ["plain.png", "turned.png", "trimmed.png"]; frameDuration: 200; reverse: true }
        }
    }
}
