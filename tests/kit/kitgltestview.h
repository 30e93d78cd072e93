// Test helper: opens the kit window headless, hands it to the director, and reads back what a node
// tree draws (one frame, no swap) as a QImage with the top row first.
#pragma once

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <CCNode.h>

namespace kittest {

bool openView(int width, int height);
void closeView();
// Clears to opaque black, visits the node and returns the window's pixels; saves them to
// LUMO_BINARY_DIR/kit-<name>.png when name is given.
QImage renderNode(cocos2d::CCNode* node, const char* name = nullptr);
// Writes a small test picture and returns its path.
QString writePng(const QImage& image, const QString& fileName);
// Pixel at kit point (x, y) of a read-back image (origin bottom-left, y up).
QColor at(const QImage& image, int x, int y);
// Whether two colours differ by at most tolerance in each of red, green and blue.
bool near(const QColor& a, const QColor& b, int tolerance = 8);
// 40 x 20 picture: top-left red, top-right green, bottom-left blue, bottom-right white.
QImage quadrants();

// A square of side points from the node's origin in one colour, drawn with its own GL calls as the
// engine's nodes draw: the kit cannot say where it draws, unless the node tells it (reportsArea).
class CustomSquareNode : public cocos2d::CCNode {
public:
    CustomSquareNode(float side, QColor colour, bool reportsArea = false)
        : m_side(side), m_colour(colour), m_reportsArea(reportsArea) {}
    void draw() override;
    void setColour(QColor colour) {
        m_colour = colour;
        appearanceChanged();
    }

private:
    float m_side;
    QColor m_colour;
    bool m_reportsArea;
};

} // namespace kittest
