// A node of the scene graph: a transform (position, rotation, scale about the anchor point, vertex z),
// an ordered list of retained children, visibility and a tag. Plain nodes have no size, so they rotate
// and scale about their origin. Positions are points in the parent's space (origin bottom-left, y up);
// rotation is in degrees, clockwise positive.
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

#include <cstddef>
#include <vector>

namespace cocos2d {

class CCAction;

enum { kCCNodeTagInvalid = -1 };

class CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;    // releases the children and clears their parent pointers
    static CCNode* node(); // autoreleased
    virtual bool init();

    // --- tree; a parent retains its children; a running parent makes an added child enter ---
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int z);
    virtual void addChild(CCNode* child, int z, int tag);
    // cleanup also stops the actions and scheduled updates of the removed subtree.
    virtual void removeChild(CCNode* child, bool cleanup);
    void removeFromParentAndCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup);
    void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child behind the existing members of its new z group (drawn on top of them).
    virtual void reorderChild(CCNode* child, int z);
    int getZOrder() const { return m_zOrder; }
    CCNode* getParent() const { return m_parent; }
    // Sets the parent pointer only; the child lists are not changed.
    void setParent(CCNode* parent) { m_parent = parent; }
    CCNode* getChildByTag(int tag) const; // first child with that tag, or null
    unsigned getChildrenCount() const { return static_cast<unsigned>(m_children.size()); }
    const std::vector<CCNode*>& getChildren() const { return m_children; } // by z, then arrival

    // --- geometry ---
    void setPosition(const CCPoint& position) { m_position = position; }
    const CCPoint& getPosition() const { return m_position; }
    void setRotation(float degreesClockwise) { m_rotation = degreesClockwise; }
    float getRotation() const { return m_rotation; }
    void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    void setScaleX(float scale) { m_scaleX = scale; }
    void setScaleY(float scale) { m_scaleY = scale; }
    float getScale() const { return m_scaleX; } // the x scale when x and y differ
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setAnchorPoint(const CCPoint& normalised) { m_anchorPoint = normalised; } // 0..1 of the content
    const CCPoint& getAnchorPoint() const { return m_anchorPoint; }
    CCPoint getAnchorPointInPoints() const;
    // true: the position is where the anchor point sits; false: where the bottom-left corner sits.
    void setIsRelativeAnchorPoint(bool relative) { m_relativeAnchorPoint = relative; }
    bool getIsRelativeAnchorPoint() const { return m_relativeAnchorPoint; }
    virtual void setContentSize(const CCSize& size) { m_contentSize = size; } // points
    const CCSize& getContentSize() const { return m_contentSize; }
    CCRect boundingBox(); // in the parent's space
    // Depth offset (points along z, positive = nearer) applied before the node's transform.
    void setVertexZ(float z) { m_vertexZ = z; }
    float getVertexZ() const { return m_vertexZ; }

    virtual void setIsVisible(bool visible) { m_visible = visible; }
    bool getIsVisible() const { return m_visible; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; } // default kCCNodeTagInvalid (-1)
    // false: the node's own draw() is skipped, its children are still visited.
    void setIsDrawableNode(bool drawable) { m_drawable = drawable; }
    bool getIsDrawableNode() const { return m_drawable; }
    // The node is drawn without that node's own current rotation (re-read every frame); null = off.
    // Not retained: the other node must outlive this setting (it is normally the parent or grandparent).
    void setRotationInversionNode(CCNode* nodeOrNull) { m_rotationInversionNode = nodeOrNull; }
    CCNode* getRotationInversionNode() const { return m_rotationInversionNode; }
    float effectiveRotation() const; // own rotation minus the inversion node's rotation

    // --- drawing ---
    // Invisible: nothing. Else push the matrix, transform(), children with z < 0, draw(), the rest, pop.
    virtual void visit();
    virtual void draw();
    // Multiplies the GL model-view matrix by this node's parent transform (with vertex z).
    void transform();

    // --- CPU transforms (computed on demand, always current) ---
    CCAffineTransform nodeToParentTransform();
    CCAffineTransform parentToNodeTransform();
    CCAffineTransform nodeToWorldTransform();
    CCAffineTransform worldToNodeTransform();
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);

    // --- life cycle ---
    virtual void onEnter(); // the node and its subtree join the running scene; resumes updates and actions
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();  // leaves the running scene; pauses updates and actions
    virtual void cleanup(); // stops actions and scheduled updates of the subtree
    bool getIsRunning() const { return m_running; }

    // --- scheduling: update(dt) every frame, lower priority first; paused while not running ---
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void unscheduleAllSelectors();
    void update(ccTime dt) override;

    // --- actions (owned by the director's action manager while running) ---
    CCAction* runAction(CCAction* action); // returns the action
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned numberOfRunningActions();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    // Inserts after every child whose z is <= z, so equal z keeps arrival order.
    void insertChild(CCNode* child, int z);
    void detachChild(CCNode* child, bool cleanup);
    // Visits children [begin, end) of a retained snapshot; skips those removed meanwhile.
    void visitRange(size_t begin, size_t end);

    CCPoint m_position;
    float m_rotation = 0;
    float m_scaleX = 1, m_scaleY = 1;
    CCPoint m_anchorPoint;
    CCSize m_contentSize;
    float m_vertexZ = 0;
    bool m_relativeAnchorPoint = true;
    bool m_visible = true;
    bool m_drawable = true;
    bool m_running = false;
    int m_zOrder = 0;
    int m_tag = kCCNodeTagInvalid;
    CCNode* m_parent = nullptr;
    CCNode* m_rotationInversionNode = nullptr;
    std::vector<CCNode*> m_children;
};

} // namespace cocos2d
