// A node whose children move at their own ratio of the motion of the node's ancestors: whenever the
// node's accumulated position (its own position plus that of every ancestor, in points, scales left
// out) has changed since the last draw, each child is placed so that it ends at
// offset + accumulated position x ratio. A ratio of (1, 1) moves a child exactly with the ancestors,
// (0.5, 1) half as fast horizontally. Children added through the plain addChild calls move with the
// node as usual.
#pragma once

#include "CCNode.h"

#include <vector>

namespace cocos2d {

class CCParallaxNode : public CCNode {
public:
    static CCParallaxNode* node(); // autoreleased

    using CCNode::addChild;
    // Adds child (retained) with its z order, parallax ratio and position offset (points).
    void addChild(CCNode* child, int z, const CCPoint& ratio, const CCPoint& offset);
    void removeChild(CCNode* child, bool cleanup) override;
    void visit() override;

    // The position the child is given for the accumulated position of the node (for tests).
    CCPoint childPositionFor(const CCNode* child, const CCPoint& accumulated) const;

private:
    struct Entry {
        CCNode* child;
        CCPoint ratio;
        CCPoint offset;
    };

    CCPoint accumulatedPosition() const;

    std::vector<Entry> m_entries;
    CCPoint m_lastAccumulated;
    bool m_placed = false;
};

} // namespace cocos2d
