#pragma once

#include <cocos2d.h>

#include <vector>

class FilledPolygonNode;

// A kit node that draws its children only inside a clipping rectangle, using one bit of the stencil
// buffer per nesting level (8 levels with an 8-bit stencil). The region is given in the coordinates
// of the clip node's parent with y downwards (points), as items measure. Deeper nesting than the
// stencil allows draws unclipped and logs once per program run.
class CCClipNode : public cocos2d::CCNode {
public:
    static CCClipNode* node(); // autoreleased
    CCClipNode();
    ~CCClipNode() override; // releases the stencil shape

    void setClippingRegion(float x, float y, float width, float height);
    // The clipping shape as four corners in the clip node's own coordinates (points, y up): an item's
    // rectangle after its own position, scale, rotation, transform origin and transforms.
    void setClippingQuad(const std::vector<cocos2d::CCPoint>& corners);
    void setClipsToBounds(bool clips) {
        if (clips != m_clipsToBounds) {
            m_clipsToBounds = clips;
            // The children show more or less of what they draw, all of it inside the subtree's box.
            cocos2d::CCFrameDamage::add(m_subtreeBox);
        }
    }
    bool getClipsToBounds() const { return m_clipsToBounds; }
    // Turns the stencil rectangle about the clip node's origin (the parent item's top-left corner);
    // the clip node itself does not turn. Degrees clockwise.
    void setRotation(float degrees);
    void setScale(float scale);
    const cocos2d::CCRect& region() const { return m_region; }

    void visit() override;

    // Stencil bits of the drawing surface (read once, when the first clip node is made).
    static int stencilBits();

private:
    // Clears this layer's bit over the whole window, whatever the transforms above the node are.
    static void clearLayerBit();

    FilledPolygonNode* m_stencil = nullptr; // retained
    bool m_clipsToBounds = false;
    cocos2d::CCRect m_region;
};
