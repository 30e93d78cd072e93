#include "CCNode.h"

#include "CCAction.h"
#include "CCActionManager.h"
#include "CCDirector.h"
#include "CCQuadBatch.h"
#include "CCScheduler.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {
// Snapshots of the child lists being visited, nested like the visits themselves. Reused across frames
// so that visiting does not allocate once it has grown to the tree's size. They hold no references:
// a child taken out of the tree during a visit keeps its parent's reference until the outermost visit
// ends (s_releaseAfterVisit), so every node of a snapshot lives until its visit is over.
std::vector<CCNode*> s_visitStack;
// Nodes removed from their parents during a visit, released when the outermost visit ends.
std::vector<CCNode*> s_releaseAfterVisit;
// The node being visited, innermost first; null outside any visit.
const CCNode::VisitFrame* s_frame = nullptr;

CCScheduler* scheduler() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getScheduler() : nullptr;
}
CCActionManager* actionManager() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getActionManager() : nullptr;
}
} // namespace

int CCNode::s_nodesWithVertexZ = 0;

CCNode::CCNode() = default;

CCNode::~CCNode() {
    if (m_vertexZ != 0) {
        --s_nodesWithVertexZ;
    }
    if (CCScheduler* s = scheduler()) {
        s->unscheduleUpdateForTarget(this);
    }
    if (CCActionManager* am = actionManager()) {
        am->removeAllActionsFromTarget(this);
    }
    for (CCNode* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
}

CCNode* CCNode::node() {
    CCNode* n = new CCNode();
    n->init();
    n->autorelease();
    return n;
}

bool CCNode::init() {
    return true;
}

void CCNode::addChild(CCNode* child) {
    addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : 0);
}

void CCNode::addChild(CCNode* child, int z) {
    addChild(child, z, child ? child->m_tag : 0);
}

void CCNode::addChild(CCNode* child, int z, int tag) {
    if (!child) {
        qWarning("CCNode: WARNING: addChild called with a null child");
        return;
    }
    if (child->m_parent || child == this) {
        qWarning("CCNode: WARNING: the child already has a parent; not added");
        return;
    }
    child->retain();
    child->m_tag = tag;
    insertChild(child, z);
    child->m_parent = this;
    child->transformChanged(); // placed under a new parent
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int z) {
    // A child put into its place again changes the picture where it drew; a new child is found by
    // the next visit (addChild marks its transform changed).
    CCFrameDamage::add(child->m_subtreeBox);
    child->m_zOrder = z;
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                                [](int zz, const CCNode* n) { return zz < n->m_zOrder; });
    m_children.insert(pos, child);
}

void CCNode::removeChild(CCNode* child, bool cleanup) {
    if (!child) {
        return;
    }
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end()) {
        return;
    }
    detachChild(child, cleanup);
}

void CCNode::detachChild(CCNode* child, bool cleanup) {
    child->retain(); // keep it alive through its exit call-backs
    if (m_running) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        CCFrameDamage::add(child->m_subtreeBox);
        m_children.erase(it);
        child->m_parent = nullptr;
        if (s_frame) {
            s_releaseAfterVisit.push_back(child); // the parent's reference, once the visit is over
        } else {
            child->release(); // the parent's reference
        }
    }
    child->release();
}

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

void CCNode::removeChildByTag(int tag, bool cleanup) {
    if (CCNode* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) {
        detachChild(m_children.back(), cleanup);
    }
}

void CCNode::reorderChild(CCNode* child, int z) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        qWarning("CCNode: WARNING: reorderChild called for a node that is not a child");
        return;
    }
    m_children.erase(it);
    insertChild(child, z);
}

CCNode* CCNode::getChildByTag(int tag) const {
    for (CCNode* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

CCPoint CCNode::getAnchorPointInPoints() const {
    return CCPoint(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

CCRect CCNode::boundingBox() {
    const CCAffineTransform t = nodeToParentTransform();
    const CCPoint corners[4] = {
        CCPointApplyAffineTransform(CCPoint(0, 0), t),
        CCPointApplyAffineTransform(CCPoint(m_contentSize.width, 0), t),
        CCPointApplyAffineTransform(CCPoint(0, m_contentSize.height), t),
        CCPointApplyAffineTransform(CCPoint(m_contentSize.width, m_contentSize.height), t)};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CCPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

float CCNode::effectiveRotation() const {
    return m_rotationInversionNode ? m_rotation - m_rotationInversionNode->m_rotation : m_rotation;
}

void CCNode::setIsVisible(bool visible) {
    if (visible != m_visible) {
        m_visible = visible;
        // Hidden: what it drew is damaged. Shown: the visit brings the subtree's world transforms
        // up to date, so every node of it is drawn anew and damages where it draws.
        CCFrameDamage::add(m_subtreeBox);
        if (visible) {
            m_transformDirty = true;
        }
    }
}

CCAffineTransform CCNode::nodeToParentTransform() {
    if (m_transformCacheValid && !m_rotationInversionNode) {
        return m_transform;
    }
    const CCPoint ap = getAnchorPointInPoints();
    const float radians = effectiveRotation() * static_cast<float>(M_PI) / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    CCAffineTransform t;
    // Clockwise rotation by r, then scale: x' = a x + c y, y' = b x + d y.
    t.a = c * m_scaleX;
    t.b = -s * m_scaleX;
    t.c = s * m_scaleY;
    t.d = c * m_scaleY;
    // The anchor point is the pivot; it lands on the position (relative) or on position + anchor.
    const float px = m_relativeAnchorPoint ? m_position.x : m_position.x + ap.x;
    const float py = m_relativeAnchorPoint ? m_position.y : m_position.y + ap.y;
    t.tx = px - (t.a * ap.x + t.c * ap.y);
    t.ty = py - (t.b * ap.x + t.d * ap.y);
    m_transform = t;
    m_transformCacheValid = true;
    return t;
}

CCAffineTransform CCNode::parentToNodeTransform() {
    return CCAffineTransformInvert(nodeToParentTransform());
}

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    for (CCNode* p = m_parent; p; p = p->m_parent) {
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    }
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() {
    return CCAffineTransformInvert(nodeToWorldTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

void CCNode::transform() {
    const CCAffineTransform t = nodeToParentTransform();
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0 && m_vertexZ == 0) {
        return;
    }
    const GLfloat m[16] = {t.a, t.b, 0, 0, t.c, t.d, 0, 0, 0, 0, 1, 0, t.tx, t.ty, m_vertexZ, 1};
    glMultMatrixf(m);
}

void CCNode::draw() {}

const CCNode::VisitFrame* CCNode::currentVisitFrame() {
    return s_frame;
}

void CCNode::updateWorldTransform() {
    const VisitFrame* outer = s_frame;
    CCNode* parent = outer ? outer->owner : nullptr;
    const bool changed =
        m_transformDirty || m_rotationInversionNode || m_worldParent != parent || (outer && outer->changed);
    if (changed) {
        const CCAffineTransform local = nodeToParentTransform();
        m_world = parent ? CCAffineTransformConcat(local, parent->m_world) : local;
        m_worldZ = (parent ? parent->m_worldZ : 0) + m_vertexZ;
        m_worldParent = parent;
    }
    m_worldChanged = changed;
}

void CCNode::visitRange(size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        CCNode* child = s_visitStack[i];
        if (child->m_parent == this) {
            child->visit();
        }
    }
}

void CCNode::visit() {
    const VisitFrame* outer = s_frame;
    if (!m_visible) {
        // Its subtree is not brought up to date now: it catches up when it is shown again.
        if (outer && outer->changed) {
            m_transformDirty = true;
        }
        m_subtreeBox = CCFrameDamage::Box();
        return;
    }
    updateWorldTransform();
    const VisitFrame frame = {this, m_worldChanged, outer, CCFrameDamage::Box()};
    s_frame = &frame;
    const size_t base = s_visitStack.size();
    size_t firstNonNegative = base;
    for (CCNode* child : m_children) {
        s_visitStack.push_back(child);
        if (child->m_zOrder < 0) {
            ++firstNonNegative;
        }
    }
    const size_t end = s_visitStack.size();
    visitRange(base, firstNonNegative);
    // Cleared before draw(): a change that draw() makes is drawn in the next frame.
    const bool drawnAnew = m_appearanceChanged || m_worldChanged;
    m_appearanceChanged = false;
    if (m_drawable) {
        CCQuadBatch& batch = CCQuadBatch::shared();
        const CCFrameDamage::Box outerDraw = batch.takeDrawnBox(); // of a node drawing this one itself
        draw();
        m_drawnBox = batch.takeDrawnBox();
        batch.restoreDrawnBox(outerDraw);
        if (drawnAnew) {
            CCFrameDamage::addDrawn(m_drawnBox);
        }
        frame.drawn.unite(m_drawnBox);
    } else {
        m_drawnBox = CCFrameDamage::Box();
    }
    visitRange(firstNonNegative, end);
    s_visitStack.resize(base);
    s_frame = outer;
    m_transformDirty = false;
    m_subtreeBox = frame.drawn;
    if (outer) {
        outer->drawn.unite(m_subtreeBox);
    }
    if (!outer) {
        CCQuadBatch::shared().flush();
        releaseRemovedDuringVisit();
    }
}

void CCNode::releaseRemovedDuringVisit() {
    // Releasing may run destructors that remove more children: those are released at once.
    std::vector<CCNode*> removed;
    removed.swap(s_releaseAfterVisit);
    for (CCNode* node : removed) {
        node->release();
    }
    removed.clear();
    if (s_releaseAfterVisit.empty()) {
        removed.swap(s_releaseAfterVisit); // keeps the capacity for the next removal during a visit
    }
}

void CCNode::visitInOwnSpace(CCNode* other) {
    if (!other) {
        return;
    }
    const VisitFrame* outer = s_frame;
    updateWorldTransform(); // this node's own visit recomputes again: its dirty mark stays until then
    const VisitFrame frame = {this, m_worldChanged, outer, CCFrameDamage::Box()};
    s_frame = &frame;
    other->visit();
    s_frame = outer;
    if (outer) {
        outer->drawn.unite(frame.drawn);
    }
}

void CCNode::beginCustomDraw() {
    CCQuadBatch::shared().flush();
    CCQuadBatch::shared().addUnboundedDraw();
    pushCustomDrawMatrix();
}

void CCNode::beginCustomDraw(const CCRect& area) {
    CCQuadBatch::shared().flush();
    CCFrameDamage::Box box;
    const float x0 = area.origin.x, y0 = area.origin.y;
    const float x1 = x0 + area.size.width, y1 = y0 + area.size.height;
    const CCAffineTransform& t = m_world;
    for (const CCPoint& p : {CCPoint(x0, y0), CCPoint(x1, y0), CCPoint(x0, y1), CCPoint(x1, y1)}) {
        box.addPoint(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
    }
    CCQuadBatch::shared().addDrawnBox(box);
    pushCustomDrawMatrix();
}

void CCNode::pushCustomDrawMatrix() {
    CCQuadBatch::countDrawCalls(1);
    const CCAffineTransform& t = m_world;
    const GLfloat m[16] = {t.a, t.b, 0, 0, t.c, t.d, 0, 0, 0, 0, 1, 0, t.tx, t.ty, m_worldZ, 1};
    glPushMatrix();
    glMultMatrixf(m);
}

void CCNode::endCustomDraw() {
    glPopMatrix();
}

void CCNode::onEnter() {
    m_running = true;
    resumeSchedulerAndActions();
    for (size_t i = 0; i < m_children.size(); ++i) {
        CCNode* child = m_children[i];
        if (!child->m_running) {
            child->onEnter();
        }
    }
}

void CCNode::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->onEnterTransitionDidFinish();
    }
}

void CCNode::onExit() {
    pauseSchedulerAndActions();
    m_running = false;
    for (size_t i = 0; i < m_children.size(); ++i) {
        CCNode* child = m_children[i];
        if (child->m_running) {
            child->onExit();
        }
    }
}

void CCNode::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->cleanup();
    }
}

void CCNode::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void CCNode::scheduleUpdateWithPriority(int priority) {
    if (CCScheduler* s = scheduler()) {
        s->scheduleUpdateForTarget(this, priority, !m_running);
    }
}

void CCNode::unscheduleUpdate() {
    if (CCScheduler* s = scheduler()) {
        s->unscheduleUpdateForTarget(this);
    }
}

void CCNode::unscheduleAllSelectors() {
    unscheduleUpdate();
}

void CCNode::update(ccTime) {}

CCAction* CCNode::runAction(CCAction* action) {
    if (CCActionManager* am = actionManager()) {
        am->addAction(action, this, !m_running);
    }
    return action;
}

void CCNode::stopAllActions() {
    if (CCActionManager* am = actionManager()) {
        am->removeAllActionsFromTarget(this);
    }
}

void CCNode::stopAction(CCAction* action) {
    if (CCActionManager* am = actionManager()) {
        am->removeAction(action);
    }
}

void CCNode::stopActionByTag(int tag) {
    if (CCActionManager* am = actionManager()) {
        am->removeActionByTag(tag, this);
    }
}

CCAction* CCNode::getActionByTag(int tag) {
    CCActionManager* am = actionManager();
    return am ? am->getActionByTag(tag, this) : nullptr;
}

unsigned CCNode::numberOfRunningActions() {
    CCActionManager* am = actionManager();
    return am ? am->numberOfRunningActionsInTarget(this) : 0;
}

void CCNode::pauseSchedulerAndActions() {
    if (CCScheduler* s = scheduler()) {
        s->pauseTarget(this);
    }
    if (CCActionManager* am = actionManager()) {
        am->pauseTarget(this);
    }
}

void CCNode::resumeSchedulerAndActions() {
    if (CCScheduler* s = scheduler()) {
        s->resumeTarget(this);
    }
    if (CCActionManager* am = actionManager()) {
        am->resumeTarget(this);
    }
}

} // namespace cocos2d
