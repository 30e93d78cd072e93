import QtQuick 2.15
import Lumo 1.0

// Marks where the cocos renderer draws the sheets' batched sprites: below this item, in its place of the
// drawing order.
SpriteBatchContainerItem {
    // Declared; nothing reads it.
    property var spriteSheetImages
}
