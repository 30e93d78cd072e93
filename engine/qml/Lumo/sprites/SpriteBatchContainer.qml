import QtQuick 2.15
import Lumo 1.0

// Marks where the cocos renderer draws the sheets' batched sprites: below this item, in its place of the
// drawing order.
SpriteBatchContainerItem {
    // Sheet images (a URL or a list of URLs) whose textures the cocos renderer loads when it mirrors the
    // container, before any sprite needs them; their batches are drawn in the order listed (the first
    // below the others). Sheets not listed get their batch when their first sprite is made.
    property var spriteSheetImages
}
