// A node of the scene graph: a transform (position, rotation, scale about the anchor point, vertex z),
// an ordered list of retained children, visibility and a tag. Plain nodes have no size, so they rotate
// and scale about their origin. Positions are points in the parent's space (origin bottom-left, y up);
// rotation is in degrees, clockwise positive.
#pragma once

#include "CCFrameDamage.h"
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

    // --- geometry (a change marks the node's transform and the frame dirty) ---
    void setPosition(const CCPoint& position) {
        if (position.x != m_position.x || position.y != m_position.y) {
            m_position = position;
            transformChanged();
        }
    }
    const CCPoint& getPosition() const { return m_position; }
    void setRotation(float degreesClockwise) { setGeometryValue(m_rotation, degreesClockwise); }
    float getRotation() const { return m_rotation; }
    void setScale(float scale) {
        setGeometryValue(m_scaleX, scale);
        setGeometryValue(m_scaleY, scale);
    }
    void setScaleX(float scale) { setGeometryValue(m_scaleX, scale); }
    void setScaleY(float scale) { setGeometryValue(m_scaleY, scale); }
    float getScale() const { return m_scaleX; } // the x scale when x and y differ
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setAnchorPoint(const CCPoint& normalised) { // 0..1 of the content
        setGeometryValue(m_anchorPoint.x, normalised.x);
        setGeometryValue(m_anchorPoint.y, normalised.y);
    }
    const CCPoint& getAnchorPoint() const { return m_anchorPoint; }
    CCPoint getAnchorPointInPoints() const;
    // true: the position is where the anchor point sits; false: where the bottom-left corner sits.
    void setIsRelativeAnchorPoint(bool relative) {
        if (relative != m_relativeAnchorPoint) {
            m_relativeAnchorPoint = relative;
            transformChanged();
        }
    }
    bool getIsRelativeAnchorPoint() const { return m_relativeAnchorPoint; }
    virtual void setContentSize(const CCSize& size) { // points
        setGeometryValue(m_contentSize.width, size.width);
        setGeometryValue(m_contentSize.height, size.height);
    }
    const CCSize& getContentSize() const { return m_contentSize; }
    CCRect boundingBox(); // in the parent's space
    // Depth offset (points along z, positive = nearer) applied before the node's transform.
    void setVertexZ(float z) {
        if ((m_vertexZ != 0) != (z != 0)) {
            s_nodesWithVertexZ += z != 0 ? 1 : -1;
        }
        setGeometryValue(m_vertexZ, z);
    }
    float getVertexZ() const { return m_vertexZ; }
    // Living nodes whose vertex z is not 0. While there is none every quad lies at depth 0, where the
    // depth test passes everything, so the director draws without it.
    static int nodesWithVertexZ() { return s_nodesWithVertexZ; }

    virtual void setIsVisible(bool visible);
    bool getIsVisible() const { return m_visible; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; } // default kCCNodeTagInvalid (-1)
    // false: the node's own draw() is skipped, its children are still visited.
    void setIsDrawableNode(bool drawable) {
        if (drawable != m_drawable) {
            m_drawable = drawable;
            appearanceChanged();
        }
    }
    bool getIsDrawableNode() const { return m_drawable; }
    // The node is drawn without that node's own current rotation (re-read every frame); null = off.
    // Not retained: the other node must outlive this setting (it is normally the parent or grandparent).
    void setRotationInversionNode(CCNode* nodeOrNull) {
        m_rotationInversionNode = nodeOrNull;
        transformChanged();
    }
    CCNode* getRotationInversionNode() const { return m_rotationInversionNode; }
    float effectiveRotation() const; // own rotation minus the inversion node's rotation

    // --- drawing ---
    // Invisible: nothing. Else the node's world transform is brought up to date (recomputed only when
    // its own transform, an ancestor's or its parent changed), then children with z < 0, draw(), the
    // rest. A node taken out of the tree during a visit stays alive until the outermost visit ends, so
    // draw() may remove nodes (itself included). Visiting does not change the GL matrices: kit nodes hand
    // their quads, already in the space of the GL model-view matrix current when the outermost visit began,
    // to CCQuadBatch, and the outermost visit flushes it when it ends.
    virtual void visit();
    virtual void draw();
    // Multiplies the GL model-view matrix by this node's parent transform (with vertex z).
    void transform();
    // For nodes that draw with GL themselves, around their GL calls in draw(): draws the quads
    // collected so far, pushes the GL model-view matrix and multiplies it by the node's world
    // transform (so GL coordinates are the node's own); counts one draw call. End pops the matrix.
    // Without an area the kit cannot say where the node draws (any change of it draws a frame
    // whole); with one, the GL calls draw inside area (the node's own space, points) and changes of
    // the node redraw only about it.
    void beginCustomDraw();
    void beginCustomDraw(const CCRect& area);
    void endCustomDraw();
    // Visits other as if it were a child of this node (in this node's space), for nodes that draw
    // extra content of their own from visit(); call it only while this node is being visited.
    void visitInOwnSpace(CCNode* other);
    // The node's transform to the space of the outermost visit, as of its last visit, with the sum of
    // the vertex z of it and its ancestors.
    const CCAffineTransform& getWorldTransformOfVisit() const { return m_world; }
    // The frame of the node being visited: its children are placed in its world transform.
    struct VisitFrame {
        CCNode* owner;
        bool changed; // the owner's world transform changed in this visit
        const VisitFrame* outer;
        mutable CCFrameDamage::Box drawn; // where the owner's subtree drew, so far in this visit
    };
    // Where the node's own draw() put its quads in its last visit (CCFrameDamage's space), and where
    // its whole subtree did; unbounded when a draw used GL itself (beginCustomDraw), empty when hidden.
    const CCFrameDamage::Box& getDrawnBoxOfVisit() const { return m_drawnBox; }
    const CCFrameDamage::Box& getSubtreeBoxOfVisit() const { return m_subtreeBox; }
    float getWorldZOfVisit() const { return m_worldZ; }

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
    static const VisitFrame* currentVisitFrame();
    void pushCustomDrawMatrix();
    // Recomputes the world transform when needed under the current visit frame; sets m_worldChanged.
    void updateWorldTransform();
    // True when draw() must recompute what it derived from the world transform.
    bool worldTransformChanged() const { return m_worldChanged; }
    // The subtree moves: what it drew is damaged now, where it draws next is found by the next visit
    // (its world transform changes).
    void transformChanged() {
        m_transformDirty = true;
        m_transformCacheValid = false;
        CCFrameDamage::add(m_subtreeBox);
    }
    // What the node's own draw() shows changed (colour, opacity, picture, blend, ...): the box it drew
    // last is damaged now, and the next visit damages the box it draws then.
    void appearanceChanged() {
        m_appearanceChanged = true;
        CCFrameDamage::add(m_drawnBox);
    }
    void setGeometryValue(float& field, float value) {
        if (field != value) {
            field = value;
            transformChanged();
        }
    }

    // Inserts after every child whose z is <= z, so equal z keeps arrival order.
    void insertChild(CCNode* child, int z);
    void detachChild(CCNode* child, bool cleanup);
    // Visits children [begin, end) of the snapshot of the child list; skips those removed meanwhile.
    void visitRange(size_t begin, size_t end);
    // At the end of the outermost visit: drops the references of the children removed during it.
    static void releaseRemovedDuringVisit();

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

    CCAffineTransform m_transform = {1, 0, 0, 1, 0, 0}; // nodeToParentTransform, while valid
    bool m_transformCacheValid = false;
    bool m_transformDirty = true; // changed since the last visit
    bool m_worldChanged = true;
    CCAffineTransform m_world = {1, 0, 0, 1, 0, 0};
    float m_worldZ = 0;
    const CCNode* m_worldParent = nullptr; // the frame owner m_world was computed under; null: outermost
    CCFrameDamage::Box m_drawnBox;         // see getDrawnBoxOfVisit
    CCFrameDamage::Box m_subtreeBox;       // see getSubtreeBoxOfVisit
    bool m_appearanceChanged = true;       // since the last draw(); a new node is drawn anew

private:
    static int s_nodesWithVertexZ;
};

} // namespace cocos2d
