#pragma once

#include <QEventPoint>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

#include <cocos2d.h>

#include "WindowTouchInput.h"

class QQuickView;
class QQuickWindow;
class LumoScheduler;
class EngineScene;
class AbstractCCNodeManager;
class CCAnimatedSpriteManager;
class CCFlickableManager;
class FixedStepAnimationDriver;
namespace cocos2d {
class CCNode;
class CCSet;
} // namespace cocos2d
Q_DECLARE_OPAQUE_POINTER(cocos2d::CCNode*)

// The render bridge of the cocos renderer. Mirrors the QML item tree into kit nodes, keeps the
// registry item -> node, collects item geometry changes during a frame and applies them once per frame
// in frameTick, and forwards the kit window's keys and touches into the (hidden) Qt Quick window so
// that MouseArea, Keys and focus work as with the QML renderer.
//
// Coordinates: a node's position is the item's top-left corner in its parent item's coordinates with
// y negated; the root layer sits at (0, window height) so that its origin is the window's top-left
// corner. Rotations are degrees clockwise, scales are factors.
//
// Ownership: the wrapper owns its node managers and the LumoScheduler (QObject children). Nodes belong
// to the managers that made them; the wrapper only maps. Main thread only.
class Cocos2DWrapper : public QObject, public cocos2d::CCEGLViewListener {
    Q_OBJECT
public:
    Cocos2DWrapper(QQuickView* view, QObject* parent);
    ~Cocos2DWrapper() override;

    // Called when launching finished: keeps a reference on the layer (released with the wrapper), hands
    // it the view and this wrapper, gives every manager the layer as scene root, then re-anchors.
    void adoptRootLayer(EngineScene* layer);
    // Places the root layer at the window's top-left corner; after every window size change.
    void reanchor();
    // Once per frame from the root layer: window settings and frame rate to the game window, the
    // engine scheduler (unless the game is paused), Qt Quick's polish pass of the hidden window (items
    // that lay out their children do it there), then the tree changes and the pending geometry to the
    // nodes, and last each manager's per-frame work (AbstractCCNodeManager::frameTicked).
    void frameTick(double dtSeconds);

    void setInitialised(bool initialised) { m_initialised = initialised; }
    bool initialised() const { return m_initialised; }

    LumoScheduler* scheduler() const { return m_scheduler; }
    EngineScene* rootLayer() const { return m_rootLayer; }
    QQuickView* view() const { return m_view; }
    const std::vector<AbstractCCNodeManager*>& managers() const { return m_managers; }
    // Number of items with a pending geometry entry (for tests and benchmarks).
    int pendingCount() const { return int(m_pending.size()); }
    // Node position updates applied by frame ticks so far (for tests and benchmarks).
    quint64 positionUpdatesApplied() const { return m_positionUpdates; }
    int registeredNodeCount() const { return int(m_nodes.size()); }
    // Items whose child list and parent the bridge follows (for tests).
    int followedItemCount() const { return int(m_followed.size()); }
    // True when the bridge placed object's node under its parent item's node, that parent item still has
    // a node, and the bridge did not take the node out of the tree itself: a node without parent then
    // means something removed it behind the bridge's back.
    bool parentStillMirrored(QObject* object) const;
    // Milliseconds since the epoch for the double-click rule; tests set a clock of their own.
    void setClock(std::function<qint64()> clockOrNull);
    // A scripted run with a fixed step: input events carry the animation clock's time (so that a
    // Flickable measures a flick's speed in frame time), and the extra tick of a window resize moves
    // no time on. Null returns to the wall clock.
    void setFixedStepClock(const FixedStepAnimationDriver* driver);

    // Kit window listener.
    void eglViewFrameTick(float dt) override;
    bool eglViewReshape(int width, int height) override;
    void eglViewKeyPressed(int qtKey, int qtModifiers, bool autoRepeat) override;
    void eglViewKeyReleased(int qtKey, int qtModifiers, bool autoRepeat) override;

    // From the root layer.
    void keypadBackClicked();
    void keypadMenuClicked();
    void touchesBegan(cocos2d::CCSet* touches);
    void touchesMoved(cocos2d::CCSet* touches);
    void touchesEnded(cocos2d::CCSet* touches);

    // Drops sprite batch nodes that hold no sprite (used when caches are purged).
    void dropEmptyBatchNodes();

signals:
    void applicationDidFinishLaunchingSignal();
    void applicationPaused();
    void applicationResumed();

public slots:
    // Mirrors object and every item below it (child items, as Qt Quick draws them) and from then on
    // follows that part of the tree: items added later (delegates, a Loader's new item, objects made
    // with createObject), moved to another parent or removed get, move or lose their nodes at the next
    // frame tick. Calling it again for a mirrored item does nothing but mirror what is new below it.
    void createCocosTreeFromQmlTree(QObject* object);
    void itemDestroyed(QObject* object);
    void updateItemPosition(QQuickItem* sendingItem);
    void updateItemRotation(QQuickItem* sendingItem, qreal rotation);
    void updateItemScaleX(QQuickItem* sendingItem, qreal scaleX);
    void updateItemPositionAndRotationImmediately(QQuickItem* item);
    cocos2d::CCNode* getNodeFromObject(QQuickItem* item) const;
    // For items that build their own node (registered with setNodeFromObject): hangs outermost (the
    // node, or a node the item put above it) under the node of the item's parent item, or under the root
    // layer, with the item's z, and from then on moves it with the item when it gets another parent.
    // False (and a log line) without a root layer.
    bool attachOwnNode(QQuickItem* item, cocos2d::CCNode* outermost);
    // Lets the manager that made item's node show or hide it as the item's visibility and opacity say.
    void refreshVisibility(QQuickItem* item);
    void setNodeFromObject(QQuickItem* item, cocos2d::CCNode* node);
    void setLumoContentScaleFactor(qreal scaleFactor);
    void setAppStarted(bool started) { m_appStarted = started; }
    bool getAppStarted() const { return m_appStarted; }

private:
    enum ChangeMark { NothingPending = 1, PositionPending = 2, RotationPending = 4, ScalePending = 8 };
    struct PendingGeometry {
        QQuickItem* item = nullptr;
        int mark = NothingPending;
        double rotation = 0;
        double scaleX = 1;
        double scaleY = 1;
        cocos2d::CCNode* node = nullptr;
    };

    // The item's pending entry with mark added (made on first use); null for an item without a node.
    PendingGeometry* markPending(QQuickItem* item, int mark);

    // Tree following (see createCocosTreeFromQmlTree).
    struct Placement {
        cocos2d::CCNode* outermost = nullptr;     // what hangs in the parent node (items' own nodes)
        QObject* parentItem = nullptr;            // the item whose node it hangs under (null: root layer)
        AbstractCCNodeManager* manager = nullptr; // the manager that made the node; null: the item's own
        cocos2d::CCNode* detachedFrom = nullptr;  // the parent node it left when it lost its parent item
                                                  // (compared only, never followed)
    };
    cocos2d::CCNode* outermostOf(QObject* item, const Placement& placement) const;
    // Nodes in the moved subtree that were drawn without the old parent node's rotation are now drawn
    // without the new one's.
    static void repointRotationInversion(cocos2d::CCNode* subtree, cocos2d::CCNode* from,
                                         cocos2d::CCNode* to);
    // item and every item below it with a node of a manager: that manager follows the new ancestors.
    void tellReparented(QQuickItem* item);
    AbstractCCNodeManager* managerFor(QQuickItem* item) const;
    void mirrorSubtree(QQuickItem* item);
    // Makes item's node with manager under its parent item's node; false when none was made.
    bool createNodeFor(QQuickItem* item, AbstractCCNodeManager* manager);
    // The node item's node hangs under: its parent item's node, made now when that item had nothing to
    // draw so far; null for the root layer.
    cocos2d::CCNode* parentNodeFor(QQuickItem* item, QObject** parentItem);
    // Tells the wrapper about followed items' child and parent changes and their destruction: a Qt
    // Quick item change listener, called by the item itself, so that following needs no connection.
    class TreeListener;
    void follow(QQuickItem* item);
    void markTreeChanged(QQuickItem* item);
    void forgetFollowed(QObject* object);
    void applyTreeChanges();
    // Moves item's placed node under its parent item's node, or out of the tree without a parent item.
    void placeNode(QQuickItem* item);
    // Sibling nodes in the order of their items (z first, then the child list), as Qt Quick stacks them.
    void restackChildren(QQuickItem* item);
    void applyPendingGeometry();
    void applyWindowSettings();
    void sendKey(int type, int qtKey, int qtModifiers, bool autoRepeat);
    void sendTouches(int phase, cocos2d::CCSet* touches);
    void sendEmulatedMouse(int phase, const QPointF& position);
    QQuickWindow* inputWindow() const;
    qint64 now() const;

    QHash<QObject*, cocos2d::CCNode*> m_nodes;
    std::vector<AbstractCCNodeManager*> m_managers;
    CCAnimatedSpriteManager* m_animatedSpriteManager = nullptr;
    CCFlickableManager* m_flickableManager = nullptr;
    EngineScene* m_rootLayer = nullptr;
    QQuickView* m_view;
    bool m_initialised = false;
    // Keyed by the item's address; entries of destroyed items are removed by itemDestroyed.
    QHash<QObject*, PendingGeometry> m_pending;
    std::vector<QObject*> m_finishedPending;      // reused by the tick so it allocates nothing
    QHash<QObject*, Placement> m_placements;      // nodes the bridge placed in the tree itself
    QHash<QObject*, cocos2d::CCNode*> m_detached; // placed nodes out of the tree (one reference held)
    QSet<QObject*> m_followed;                    // items whose children and parent are followed
    std::unique_ptr<TreeListener> m_treeListener; // listens to every followed item
    QSet<QObject*> m_treeChanged;                 // followed items whose parent or children changed
    std::vector<QQuickItem*> m_treeChangedOrder;
    std::vector<std::pair<int, QQuickItem*>> m_treeChangedByDepth; // reused by the tick
    quint64 m_positionUpdates = 0;
    LumoScheduler* m_scheduler = nullptr;
    QPointer<QObject> m_system;
    QPointer<QObject> m_rootGameWindow;
    bool m_appStarted = false;
    bool m_warnedNoGameWindow = false;

    // Touch forwarding state.
    struct ActiveTouch {
        int id;
        QPointF position;
        QPointF lastPosition;
    };
    std::vector<ActiveTouch> m_touches;
    int m_primaryTouchId = -1;
    bool m_primaryIsTouchOnly = false; // the primary went down on a touch area: no emulated mouse
    bool m_touchesOnTouchArea = false; // a touch went down on a touch area: the window gets every event
                                       // until the last touch lifts, also those outside the area
    qint64 m_lastReleaseTime = 0;
    int m_lastPressType = 0;
    std::function<qint64()> m_clock;
    bool m_fixedStep = false;
    QList<WindowTouchInput::Point> m_touchPoints; // reused per touch event
};
