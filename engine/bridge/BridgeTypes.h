#pragma once

// Registers the render bridge's item types under uri 1.0, in the engine's registration order:
// VisualItemPropertyObserver, SimpleImage, ScenePositionObserver, ChildrenInitialisationObserver,
// SpriteImageItem, SpriteItem, SpriteBatchContainerItem, CCItem; with the QML renderer off also
// SimpleImage as "Image" (documents import QtQuick first and the engine module after it, so this
// Image wins).
void registerBridgeTypes(const char* uri, bool qmlRendererEnabled);
