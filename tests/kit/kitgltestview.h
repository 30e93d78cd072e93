// Test helper: opens the kit window headless, hands it to the director, and reads back what a node
// tree draws (one frame, no swap) as a QImage with the top row first.
#pragma once

#include <QtGui/QImage>

namespace cocos2d {
class CCNode;
}

namespace kittest {

bool openView(int width, int height);
void closeView();
// Clears to opaque black, visits the node and returns the window's pixels; saves them to
// LUMO_BINARY_DIR/kit-<name>.png when name is given.
QImage renderNode(cocos2d::CCNode* node, const char* name = nullptr);
// Writes a small test picture and returns its path.
QString writePng(const QImage& image, const QString& fileName);

} // namespace kittest
