import QtQuick 2.15
import Lumo 1.0

// A SpriteSequence whose sprites name their frames (frameNames) in a JSON sprite sheet. filename is
// the sheet as written ("spritepack.json"); the resolution variant for the content scale is chosen as
// for images, and the sheet's image is found beside it.
SpriteSequence {
    id: sequence

    // The sheet as written; a relative name resolves against the declaring document.
    property url filename
    // The chosen, suffixed JSON file.
    property url modifiedSpriteSheetFilename
    // The sheet image, written by the renderer.
    property url spriteSheetSourceForJsonFile

    onSpriteSheetSourceForJsonFileChanged: {
        if (modifiedSpriteSheetFilename.toString() === "")
            return
        for (var i = 0; i < sprites.length; ++i) {
            if (sprites[i].spriteSheetFilename.toString() === "")
                sprites[i].spriteSheetFilename = modifiedSpriteSheetFilename
        }
    }
    onModifiedSpriteSheetFilenameChanged: {
        // Without the cocos renderer nothing else reads the sheet: find its image here.
        if (typeof cocosWrapper === "undefined")
            spriteSheetSourceForJsonFile = sheetImage(modifiedSpriteSheetFilename)
    }

    ContentScaleFileChooser {
        id: chooser

        filename: sequence.filename.toString() === "" ? "" : Qt.resolvedUrl(sequence.filename, sequence)

        onModifiedFilenameChanged: {
            sequence.__internalScaleFactorForMultiResImages = internalScaleFactorForMultiResImages
            sequence.modifiedSpriteSheetFilename = modifiedFilename
        }
    }
}
