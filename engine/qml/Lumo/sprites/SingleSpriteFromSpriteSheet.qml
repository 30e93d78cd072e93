import QtQuick 2.15
import Lumo 1.0

// One grid frame of a sheet image (spriteSheetSource): frameWidth x frameHeight at frameX, frameY or at
// startFrameColumn, startFrameRow. Never animates.
SpriteSequence {
    property alias frameWidth: singleSprite.frameWidth
    property alias frameHeight: singleSprite.frameHeight
    property alias frameX: singleSprite.frameX
    property alias frameY: singleSprite.frameY
    property alias startFrameColumn: singleSprite.startFrameColumn
    property alias startFrameRow: singleSprite.startFrameRow
    property alias mirrorX: singleSprite.mirrorX
    property alias mirrorY: singleSprite.mirrorY
    property alias singleSprite: singleSprite

    running: false

    Sprite {
        id: singleSprite

        name: "singleSprite"
        frameCount: 1
    }
}
