/*
 * Moves its children at a chosen share of its own movement, for layered scrolling. Each child's
 * ratio and offset are kept in m_entries; visit() sums the positions of this node and its
 * ancestors and, when the sum has changed, places the children anew before CCNode::visit() draws
 * them.
 */
#include "CCParallaxNode.h"

#include <algorithm>

namespace cocos2d {

namespace {

// Cancels the accumulated position, then adds back the ratio's share of it. With x accumulated to
// 100, ratio 0.5 and offset 10 the child gets -100 + 50 + 10 = -40.
CCPoint placed(const CCPoint& ratio, const CCPoint& offset, const CCPoint& accumulated) {
    return ccp(-accumulated.x + accumulated.x * ratio.x + offset.x,
               -accumulated.y + accumulated.y * ratio.y + offset.y);
}

} // namespace

CCParallaxNode* CCParallaxNode::node() {
    auto* parallax = new CCParallaxNode();
    parallax->init();
    parallax->autorelease();
    return parallax;
}

void CCParallaxNode::addChild(CCNode* child, int z, const CCPoint& ratio, const CCPoint& offset) {
    if (!child) {
        return;
    }
    m_entries.push_back(Entry{child, ratio, offset});
    child->setPosition(placed(ratio, offset, accumulatedPosition()));
    CCNode::addChild(child, z);
}

void CCParallaxNode::removeChild(CCNode* child, bool cleanup) {
    // The entry goes first: visit() would otherwise go on placing a child that this node has let
    // go.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [child](const Entry& entry) { return entry.child == child; }),
                    m_entries.end());
    CCNode::removeChild(child, cleanup);
}

// A plain sum of positions up to the root; rotation, scale and anchor points do not enter it.
CCPoint CCParallaxNode::accumulatedPosition() const {
    CCPoint sum = getPosition();
    for (const CCNode* n = getParent(); n; n = n->getParent()) {
        sum.x += n->getPosition().x;
        sum.y += n->getPosition().y;
    }
    return sum;
}

CCPoint CCParallaxNode::childPositionFor(const CCNode* child, const CCPoint& accumulated) const {
    for (const Entry& entry : m_entries) {
        if (entry.child == child) {
            return placed(entry.ratio, entry.offset, accumulated);
        }
    }
    return child ? child->getPosition() : CCPoint();
}

void CCParallaxNode::visit() {
    const CCPoint accumulated = accumulatedPosition();
    // m_placed forces the first placement, when m_lastAccumulated holds no sum from a visit yet.
    if (!m_placed || !accumulated.equals(m_lastAccumulated)) {
        for (const Entry& entry : m_entries) {
            entry.child->setPosition(placed(entry.ratio, entry.offset, accumulated));
        }
        m_lastAccumulated = accumulated;
        m_placed = true;
    }
    CCNode::visit();
}

} // namespace cocos2d
