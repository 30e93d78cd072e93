import QtQuick 2.15
import Lumo 1.0

// One frame, named by source, of a JSON sprite sheet (filename).
SpriteSequenceFromFile {
    id: single

    // The frame name.
    property string source
    property alias mirrorX: singleSprite.mirrorX
    property alias mirrorY: singleSprite.mirrorY
    property alias singleSprite: singleSprite

    Sprite {
        id: singleSprite

        name: "singleSprite"
        frameNames: [single.source]
    }
}
