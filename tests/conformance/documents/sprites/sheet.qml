import QtQuick 2.15
import Lumo 1.0

// Frames of a JSON sheet (pack.json, -hd at this scale): a plain one, one stored rotated and a trimmed
// one, and an animation through all three.
GameWindow {
    width: 320
    height: 240

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "#202020" }
        SingleSpriteFromFile { x: 20; y: 20; translateToCenterAnchor: false; filename: "pack.json"; source: "plain.png" }
        SingleSpriteFromFile { x: 50; y: 20; translateToCenterAnchor: false; filename: "pack.json"; source: "turned.png" }
        SingleSpriteFromFile { x: 80; y: 20; translateToCenterAnchor: false; filename: "pack.json"; source: "trimmed.png" }
        SpriteSequenceFromFile {
            x: 40
            y: 80
            filename: "pack.json"
            Sprite { name: "all"; frameNames: ["plain.png", "turned.png", "trimmed.png"]; frameDuration: 200 }
        }
    }
}
