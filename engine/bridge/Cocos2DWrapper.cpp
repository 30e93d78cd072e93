#include "Cocos2DWrapper.h"

#include "AbstractCCNodeManager.h"
#include "CCAnimatedSpriteManager.h"
#include "CCFlickableManager.h"
#include "CCNodeManager.h"
#include "CCParticleManager.h"
#include "CCRectangleManager.h"
#include "CCSpriteManager.h"
#include "CCTextManager.h"
#include "CCVideoManager.h"
#include "EngineScene.h"
#include "FixedStepAnimationDriver.h"
#include "ItemGeometry.h"
#include "LumoScheduler.h"
#include "QmlApplicationViewer.h"
#include "QuickWindowPolish.h"
#include "WindowTouchInput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QStyleHints>
#include <QTouchEvent>

#include <private/qquickitem_p.h>
#include <private/qquickitemchangelistener_p.h>

#include <algorithm>

#include <cocos2d.h>

using namespace cocos2d;

namespace {

const QQuickItemPrivate::ChangeTypes kFollowedChanges =
    QQuickItemPrivate::Children | QQuickItemPrivate::Parent | QQuickItemPrivate::Destroyed;

} // namespace

class Cocos2DWrapper::TreeListener : public QQuickItemChangeListener {
public:
    explicit TreeListener(Cocos2DWrapper* wrapper) : m_wrapper(wrapper) {}
    void itemChildAdded(QQuickItem* item, QQuickItem*) override { m_wrapper->markTreeChanged(item); }
    void itemChildRemoved(QQuickItem* item, QQuickItem*) override { m_wrapper->markTreeChanged(item); }
    void itemParentChanged(QQuickItem* item, QQuickItem*) override { m_wrapper->markTreeChanged(item); }
    void itemDestroyed(QQuickItem* item) override { m_wrapper->forgetFollowed(item); }

private:
    Cocos2DWrapper* m_wrapper;
};

Cocos2DWrapper::Cocos2DWrapper(QQuickView* view, QObject* parent)
    : QObject(parent), m_view(view), m_treeListener(std::make_unique<TreeListener>(this)) {
    // The order in which the managers are asked whether they take an item.
    m_flickableManager = new CCFlickableManager(this);
    m_managers.push_back(m_flickableManager);
    m_animatedSpriteManager = new CCAnimatedSpriteManager(this);
    m_managers.push_back(m_animatedSpriteManager);
    m_managers.push_back(new CCSpriteManager(this));
    m_managers.push_back(new CCRectangleManager(this));
    m_managers.push_back(new CCTextManager(this));
    m_managers.push_back(new CCParticleManager(this));
    m_managers.push_back(new CCVideoManager(this));
    m_managers.push_back(new CCNodeManager(this));

    // The hidden window gets its input only from this bridge, which emulates the mouse for the primary
    // touch itself; Qt Quick must not make a second press out of the same touch.
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, false);
    // Qt Quick holds touch moves back until the window's next frame, and the hidden window draws none.
    qputenv("QML_NO_TOUCH_COMPRESSION", "1");
    m_scheduler = new LumoScheduler(this);
    QQmlContext* root = m_view ? m_view->rootContext() : nullptr;
    if (root) {
        root->setContextProperty(QStringLiteral("lumoScheduler"), m_scheduler);
        m_system = root->contextProperty(QStringLiteral("system")).value<QObject*>();
    } else {
        qWarning("Cocos2DWrapper: WARNING: Lumo Scheduler was not created successfully!");
    }
    if (!m_system)
        qWarning("Cocos2DWrapper: WARNING: System Context Property was not found!");
}

Cocos2DWrapper::~Cocos2DWrapper() {
    // Managers are QObject children and release their nodes when deleted. Detach from the kit window
    // first so that no late window event reaches a half-destroyed bridge.
    if (CCEGLView::sharedOpenGLView().getListener() == this)
        CCEGLView::sharedOpenGLView().setListener(nullptr);
    if (m_rootLayer)
        m_rootLayer->setBridge(nullptr, nullptr);
    // Items that outlive the wrapper must not call back into it: drop the managers' connections and
    // this wrapper's listeners (the followed items are all alive: destroyed ones are forgotten).
    for (QObject* followed : std::as_const(m_followed))
        QQuickItemPrivate::get(static_cast<QQuickItem*>(followed))
            ->removeItemChangeListener(m_treeListener.get(), kFollowedChanges);
    m_followed.clear();
    for (AbstractCCNodeManager* manager : m_managers)
        delete manager;
    m_managers.clear();
    m_animatedSpriteManager = nullptr;
    m_flickableManager = nullptr;
    for (CCNode* held : std::as_const(m_detached))
        held->release();
    m_detached.clear();
    if (m_rootLayer)
        m_rootLayer->release();
    m_rootLayer = nullptr;
}

bool Cocos2DWrapper::parentStillMirrored(QObject* object) const {
    const auto it = m_placements.constFind(object);
    return it != m_placements.constEnd() && !m_detached.contains(object) && it->parentItem &&
           m_nodes.contains(it->parentItem);
}

void Cocos2DWrapper::setClock(std::function<qint64()> clockOrNull) {
    m_clock = std::move(clockOrNull);
}

void Cocos2DWrapper::setFixedStepClock(const FixedStepAnimationDriver* driver) {
    m_fixedStep = driver != nullptr;
    if (driver)
        setClock([driver] { return driver->elapsed(); });
    else
        setClock(nullptr);
}

qint64 Cocos2DWrapper::now() const {
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void Cocos2DWrapper::adoptRootLayer(EngineScene* layer) {
    // The layer is kept alive for as long as the bridge: the director lets go of its scene when the
    // main loop ends, while the QML items (and with them the nodes under this layer) go later.
    if (layer)
        layer->retain();
    if (m_rootLayer) {
        m_rootLayer->setBridge(nullptr, nullptr);
        m_rootLayer->release();
    }
    m_rootLayer = layer;
    if (m_rootLayer)
        m_rootLayer->setBridge(m_view, this);
    for (AbstractCCNodeManager* manager : m_managers)
        manager->setSceneRoot(m_rootLayer);
    reanchor();
}

void Cocos2DWrapper::reanchor() {
    if (!m_rootLayer)
        return;
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    m_rootLayer->setPosition(ccp(0, size.height));
    if (m_animatedSpriteManager)
        m_animatedSpriteManager->updateSpriteBatchNodePositionsForWindowSize();
}

void Cocos2DWrapper::dropEmptyBatchNodes() {
    if (m_animatedSpriteManager)
        m_animatedSpriteManager->removeEmptyBatchNodes();
}

// ---- tree mirroring -------------------------------------------------------------------------
// The node tree follows the item tree (child items, as Qt Quick draws them, not child objects): a
// node hangs under the node of its item's parent item. An item that no manager takes has nothing to
// draw below it and gets no node, but the bridge follows it all the same, so that a drawable item added
// below it later gives it (and its ancestors) a node then.

AbstractCCNodeManager* Cocos2DWrapper::managerFor(QQuickItem* item) const {
    for (AbstractCCNodeManager* candidate : m_managers) {
        if (candidate->handles(item))
            return candidate;
    }
    return nullptr;
}

void Cocos2DWrapper::createCocosTreeFromQmlTree(QObject* object) {
    if (!m_initialised || !object)
        return;
    if (auto* item = qobject_cast<QQuickItem*>(object))
        mirrorSubtree(item);
}

void Cocos2DWrapper::mirrorSubtree(QQuickItem* item) {
    if (m_view && item == m_view->contentItem())
        return;
    follow(item);
    AbstractCCNodeManager* manager = managerFor(item);
    if (manager && !m_nodes.contains(item))
        createNodeFor(item, manager);
    if (manager && !manager->mirrorsChildren())
        return;
    // Copy: creating nodes can run QML code that changes the child list.
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        mirrorSubtree(child);
}

bool Cocos2DWrapper::createNodeFor(QQuickItem* item, AbstractCCNodeManager* manager) {
    QObject* parentItem = nullptr;
    CCNode* parentNode = parentNodeFor(item, &parentItem);
    CCNode* node = manager->createNode(item, parentNode);
    if (!node)
        return false;
    m_nodes.insert(item, node);
    m_placements.insert(item, {node, parentItem, manager, nullptr});
    return true;
}

bool Cocos2DWrapper::attachOwnNode(QQuickItem* item, CCNode* outermost) {
    if (!item || !outermost)
        return false;
    QObject* parentItem = nullptr;
    CCNode* parentNode = item->parentItem() ? parentNodeFor(item, &parentItem) : nullptr;
    CCNode* target = parentNode ? parentNode : m_rootLayer;
    if (!target) {
        qWarning("ERROR: AbstractCCNodeManager: m_cocosScene was not initialized before, programmer error!");
        return false;
    }
    if (outermost->getParent() != target) {
        outermost->retain();
        outermost->removeFromParentAndCleanup(false);
        target->addChild(outermost, int(item->z()));
        outermost->release();
    }
    m_placements.insert(item, {outermost, parentItem, nullptr, nullptr});
    follow(item);
    return true;
}

void Cocos2DWrapper::refreshVisibility(QQuickItem* item) {
    const auto it = m_placements.constFind(item);
    if (it != m_placements.constEnd() && it->manager)
        it->manager->refreshVisibility(item);
}

CCNode* Cocos2DWrapper::outermostOf(QObject* item, const Placement& placement) const {
    // A manager's node gets a clip node above it when its item starts clipping.
    return placement.manager ? placement.manager->outerNodeOf(item) : placement.outermost;
}

CCNode* Cocos2DWrapper::parentNodeFor(QQuickItem* item, QObject** parentItemOut) {
    QQuickItem* parent = item->parentItem();
    *parentItemOut = nullptr;
    // The view's own root item holds the document's root object; it is drawn by no one.
    if (!parent || (m_view && parent == m_view->contentItem()))
        return nullptr;
    CCNode* node = m_nodes.value(parent, nullptr);
    if (!node) {
        // The parent had nothing to draw when it was mirrored; now it has.
        AbstractCCNodeManager* manager = managerFor(parent);
        if (manager && manager->mirrorsChildren() && createNodeFor(parent, manager))
            node = m_nodes.value(parent, nullptr);
    }
    if (!node) {
        qWarning().nospace()
            << "WARNING: no parentNode was found for this object, although the QML parent exists: " << item
            << ", parentItem: " << parent
            << " - this is probably an issue that the paren item is not supported by cocos yet! The result "
               "is "
               "the node is added directly to the layer, and not to the parent node (which does not exist).";
        return nullptr;
    }
    *parentItemOut = parent;
    return node;
}

void Cocos2DWrapper::follow(QQuickItem* item) {
    if (m_followed.contains(item))
        return;
    m_followed.insert(item);
    QQuickItemPrivate::get(item)->addItemChangeListener(m_treeListener.get(), kFollowedChanges);
}

void Cocos2DWrapper::markTreeChanged(QQuickItem* item) {
    if (!m_treeChanged.contains(item)) {
        m_treeChanged.insert(item);
        m_treeChangedOrder.push_back(item);
    }
}

void Cocos2DWrapper::forgetFollowed(QObject* object) {
    m_followed.remove(object);
    m_treeChanged.remove(object);
}

void Cocos2DWrapper::applyTreeChanges() {
    if (m_treeChangedOrder.empty())
        return;
    // Shallow items first: when an item moves under another one, that one already sits where its own
    // item does, so no node can end up below itself, whatever order the moves were made in.
    m_treeChangedByDepth.clear();
    for (QQuickItem* item : m_treeChangedOrder) {
        if (!m_treeChanged.remove(item))
            continue; // destroyed since, or listed twice
        int depth = 0;
        for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
            ++depth;
        m_treeChangedByDepth.emplace_back(depth, item);
    }
    m_treeChangedOrder.clear();
    std::stable_sort(m_treeChangedByDepth.begin(), m_treeChangedByDepth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, item] : m_treeChangedByDepth) {
        if (!m_followed.contains(item))
            continue;
        if (m_placements.contains(item))
            placeNode(item);
        else if (!m_nodes.contains(item) && item->parentItem())
            mirrorSubtree(item); // it, or what it holds now, may have something to draw
        bool added = false;
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children) {
            if (m_followed.contains(child))
                continue;
            mirrorSubtree(child);
            added = true;
        }
        if (added)
            restackChildren(item);
    }
    m_treeChangedByDepth.clear();
}

void Cocos2DWrapper::placeNode(QQuickItem* item) {
    Placement& placement = m_placements[item];
    CCNode* outermost = outermostOf(item, placement);
    if (!outermost)
        return;
    if (!item->parentItem()) {
        // Qt Quick draws no item without a parent item: the node leaves the tree until it gets one.
        if (outermost->getParent() && !m_detached.contains(item)) {
            outermost->retain();
            m_detached.insert(item, outermost);
            placement.detachedFrom = outermost->getParent();
            outermost->removeFromParentAndCleanup(false);
        }
        placement.parentItem = nullptr;
        return;
    }
    QObject* parentItem = nullptr;
    CCNode* parentNode = parentNodeFor(item, &parentItem);
    CCNode* target = parentNode ? parentNode : m_rootLayer;
    if (!target || outermost->getParent() == target)
        return;
    for (CCNode* n = target; n; n = n->getParent()) {
        if (n == outermost) {
            qWarning() << "Cocos2DWrapper: WARNING: the node of" << item
                       << "would hang below itself; it stays where it is";
            return;
        }
    }
    CCNode* oldParent = outermost->getParent() ? outermost->getParent() : placement.detachedFrom;
    outermost->retain();
    outermost->removeFromParentAndCleanup(false);
    target->addChild(outermost, int(item->z()));
    outermost->release();
    if (CCNode* held = m_detached.take(item))
        held->release();
    if (oldParent)
        repointRotationInversion(outermost, oldParent, target);
    placement.parentItem = parentItem;
    placement.detachedFrom = nullptr;
    // Its place is now taken in the new parent's coordinates, and it has new ancestors.
    updateItemPosition(item);
    tellReparented(item);
}

void Cocos2DWrapper::repointRotationInversion(CCNode* subtree, CCNode* from, CCNode* to) {
    if (subtree->getRotationInversionNode() == from)
        subtree->setRotationInversionNode(to);
    for (CCNode* child : subtree->getChildren())
        repointRotationInversion(child, from, to);
}

void Cocos2DWrapper::tellReparented(QQuickItem* item) {
    const auto it = m_placements.constFind(item);
    if (it != m_placements.constEnd() && it->manager) {
        it->manager->itemReparented(item);
        if (!it->manager->mirrorsChildren())
            return;
    }
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        tellReparented(child);
}

void Cocos2DWrapper::restackChildren(QQuickItem* item) {
    CCNode* node = m_nodes.value(item, nullptr);
    if (!node)
        return;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        const auto it = m_placements.constFind(child);
        if (it == m_placements.constEnd())
            continue;
        CCNode* outermost = outermostOf(child, *it);
        if (outermost && outermost->getParent() == node)
            node->reorderChild(outermost, int(child->z()));
    }
}

void Cocos2DWrapper::itemDestroyed(QObject* object) {
    m_nodes.remove(object);
    m_pending.remove(object);
    m_placements.remove(object);
    if (CCNode* held = m_detached.take(object))
        held->release();
}

CCNode* Cocos2DWrapper::getNodeFromObject(QQuickItem* item) const {
    return m_nodes.value(item, nullptr);
}

void Cocos2DWrapper::setNodeFromObject(QQuickItem* item, CCNode* node) {
    if (!item)
        return;
    m_nodes.insert(item, node);
    // A pending change goes to the item's new node (or nowhere).
    const auto pending = m_pending.find(item);
    if (pending == m_pending.end())
        return;
    if (node)
        pending->node = node;
    else
        m_pending.erase(pending);
}

void Cocos2DWrapper::setLumoContentScaleFactor(qreal scaleFactor) {
    CCDirector::sharedDirector()->setLumoContentScaleFactor(scaleFactor);
}

// ---- geometry collection --------------------------------------------------------------------

Cocos2DWrapper::PendingGeometry* Cocos2DWrapper::markPending(QQuickItem* item, int mark) {
    // An item that moves every frame keeps its entry (see applyPendingGeometry): one lookup then.
    auto it = m_pending.find(item);
    if (it == m_pending.end()) {
        CCNode* node = m_nodes.value(item, nullptr);
        if (!node)
            return nullptr;
        PendingGeometry fresh;
        fresh.item = item;
        fresh.node = node;
        fresh.mark = 0;
        it = m_pending.insert(item, fresh);
    }
    PendingGeometry& entry = it.value();
    CCNode* node = entry.node;
    if (mark == ScalePending && !(entry.mark & ScalePending))
        entry.scaleY = node->getScaleY(); // a horizontal change keeps the node's vertical scale
    entry.mark |= mark;
    return &entry;
}

void Cocos2DWrapper::updateItemPosition(QQuickItem* sendingItem) {
    markPending(sendingItem, PositionPending);
}

void Cocos2DWrapper::updateItemRotation(QQuickItem* sendingItem, qreal rotation) {
    if (PendingGeometry* entry = markPending(sendingItem, RotationPending))
        entry->rotation = rotation;
}

void Cocos2DWrapper::updateItemScaleX(QQuickItem* sendingItem, qreal scaleX) {
    if (PendingGeometry* entry = markPending(sendingItem, ScalePending))
        entry->scaleX = scaleX;
}

void Cocos2DWrapper::updateItemPositionAndRotationImmediately(QQuickItem* item) {
    CCNode* node = m_nodes.value(item, nullptr);
    if (!node) {
        qWarning()
            << "WARNING: Cocos2DWrapper: the item calling updateItemPositionAndRotationImmediately() does "
               "not exist in the nodes list:"
            << item;
        return;
    }
    node->setRotation(float(item->rotation()));
    node->setPosition(ItemGeometry::nodePosition(item));
    // The kit computes transforms from the nodes' current values on demand, so world-space
    // conversions of this node and its descendants are current from here on.
}

// ---- frame ----------------------------------------------------------------------------------

void Cocos2DWrapper::applyWindowSettings() {
    if (!m_rootGameWindow) {
        QQmlContext* root = m_view ? m_view->rootContext() : nullptr;
        if (root)
            m_rootGameWindow = root->contextProperty(QStringLiteral("rootGameWindow")).value<QObject*>();
        if (!m_rootGameWindow) {
            // Once per wrapper: the frame goes on without the window settings.
            if (!m_warnedNoGameWindow)
                qWarning("Cocos2DWrapper: WARNING: GameWindowItem Context Property was not found!");
            m_warnedNoGameWindow = true;
            return;
        }
    }
    m_rootGameWindow->setProperty("framesPerSecond", double(CCDirector::sharedDirector()->getFrameRate()));
    CCEGLView& window = CCEGLView::sharedOpenGLView();
    window.setWindowFlags(m_rootGameWindow->property("minimizeable").toBool(),
                          m_rootGameWindow->property("maximizeable").toBool(),
                          m_rootGameWindow->property("resizeable").toBool());
    window.setFullScreen(m_rootGameWindow->property("fullscreen").toBool());
}

void Cocos2DWrapper::frameTick(double dtSeconds) {
    applyWindowSettings();
    if (m_scheduler && m_system && !m_system->property("gamePaused").toBool())
        m_scheduler->update(dtSeconds);
    // The hidden window never renders, so its items are laid out here, as Qt Quick lays them out
    // before it draws: after this frame's animations and steps, before their nodes are brought up to
    // date (a view's layout may make delegates, which are mirrored below).
    QuickWindowPolish::polishItems(m_view);
    applyTreeChanges();
    if (m_flickableManager)
        m_flickableManager->applyViewCulling();
    applyPendingGeometry();
    for (AbstractCCNodeManager* manager : m_managers)
        manager->frameTicked();
}

void Cocos2DWrapper::applyPendingGeometry() {
    m_finishedPending.clear();
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        PendingGeometry& entry = it.value();
        if (entry.mark & ScalePending) {
            entry.node->setScaleX(float(entry.scaleX));
            entry.node->setScaleY(float(entry.scaleY));
        }
        if (entry.mark & (PositionPending | RotationPending)) {
            entry.node->setPosition(ItemGeometry::nodePosition(entry.item));
            ++m_positionUpdates;
            if (entry.mark & RotationPending)
                entry.node->setRotation(float(entry.rotation));
            entry.mark = NothingPending;
        } else {
            // Clean since the previous frame, or scale only: done.
            m_finishedPending.push_back(it.key());
        }
    }
    for (QObject* item : m_finishedPending)
        m_pending.remove(item);
}

// ---- kit window listener --------------------------------------------------------------------

void Cocos2DWrapper::eglViewFrameTick(float dt) {
    // With a fixed step, time moves on with the frames only.
    frameTick(m_fixedStep ? 0.0 : dt);
}

bool Cocos2DWrapper::eglViewReshape(int width, int height) {
    reanchor();
    if (!m_appStarted)
        return false;
    if (!m_rootGameWindow) {
        // A plain root: sized to the window, as the QML renderer's view sizes it.
        QmlApplicationViewer::resizeWithRootItem(m_view, QSize(width, height));
        return m_view != nullptr;
    }
    QVariant result;
    QMetaObject::invokeMethod(m_rootGameWindow, "reshape", Q_RETURN_ARG(QVariant, result),
                              Q_ARG(QVariant, double(width)), Q_ARG(QVariant, double(height)));
    return result.toBool();
}

QQuickWindow* Cocos2DWrapper::inputWindow() const {
    return m_view;
}

void Cocos2DWrapper::sendKey(int type, int qtKey, int qtModifiers, bool autoRepeat) {
    QQuickWindow* window = inputWindow();
    if (!window)
        return;
    if (!window->activeFocusItem() && window->contentItem()) {
        // The hidden window never becomes the focus window, so tell it that it has focus once.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(window, &focusIn);
    }
    QKeyEvent event(QEvent::Type(type), qtKey, Qt::KeyboardModifiers(qtModifiers), QString(), autoRepeat, 1);
    QCoreApplication::sendEvent(window, &event);
}

void Cocos2DWrapper::eglViewKeyPressed(int qtKey, int qtModifiers, bool autoRepeat) {
    sendKey(QEvent::KeyPress, qtKey, qtModifiers, autoRepeat);
}

void Cocos2DWrapper::eglViewKeyReleased(int qtKey, int qtModifiers, bool autoRepeat) {
    sendKey(QEvent::KeyRelease, qtKey, qtModifiers, autoRepeat);
}

void Cocos2DWrapper::keypadBackClicked() {
    sendKey(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier, false);
}

void Cocos2DWrapper::keypadMenuClicked() {
    sendKey(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier, false);
}

// ---- touches --------------------------------------------------------------------------------
// Every kit touch goes to the hidden window as a QTouchEvent when an item that accepts touch events
// lies under one of the touches (MultiPointTouchArea and the engine's multi-touch items). The touch
// that goes down while none is down is the primary touch; unless it went down on such a touch area,
// it drives an emulated left mouse button (press, or press plus double-click, move, release) so that
// MouseArea works unchanged. Qt Quick's own mouse synthesis from touches is switched off, so every
// click reaches a MouseArea, or a touch area, exactly once.

namespace {

bool touchAcceptingItemAt(QQuickItem* item, const QPointF& scenePosition) {
    if (!item->isVisible() || !item->isEnabled())
        return false;
    // A Flickable (and a view) takes touches and the mouse alike, and the items inside it want the
    // mouse: it gets the emulated mouse, which it filters for its drags and flicks as Qt Quick does.
    if (item->acceptTouchEvents() && !item->inherits("QQuickFlickable") &&
        item->contains(item->mapFromScene(scenePosition)))
        return true;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (touchAcceptingItemAt(child, scenePosition))
            return true;
    }
    return false;
}

} // namespace

void Cocos2DWrapper::sendTouches(int phase, CCSet* touches) {
    QQuickWindow* window = inputWindow();
    if (!window || !touches)
        return;
    bool primaryTookPart = false;
    QPointF primaryPosition;
    // Update the list of touches that are down; remember which ones this event carries.
    std::vector<int> changed;
    for (CCObject* object : *touches) {
        auto* touch = static_cast<CCTouch*>(object);
        const CCPoint location = touch->locationInView();
        const QPointF position(location.x, location.y);
        const int id = touch->id();
        changed.push_back(id);
        if (phase == QEvent::TouchBegin) {
            if (m_touches.empty())
                m_primaryTouchId = id;
            m_touches.push_back({id, position, position});
        } else {
            for (ActiveTouch& active : m_touches) {
                if (active.id != id)
                    continue;
                active.lastPosition = active.position;
                active.position = position;
            }
        }
        if (id == m_primaryTouchId) {
            primaryTookPart = true;
            primaryPosition = position;
        }
    }

    m_touchPoints.clear();
    bool anyTouchTarget = false;
    QQuickItem* content = window->contentItem();
    for (const ActiveTouch& active : m_touches) {
        const bool inEvent = std::find(changed.begin(), changed.end(), active.id) != changed.end();
        QEventPoint::State state = QEventPoint::Stationary;
        if (inEvent)
            state = phase == QEvent::TouchBegin    ? QEventPoint::Pressed
                    : phase == QEvent::TouchUpdate ? QEventPoint::Updated
                                                   : QEventPoint::Released;
        m_touchPoints.append({active.id, active.position, int(state)});
        if (content && touchAcceptingItemAt(content, active.position))
            anyTouchTarget = true;
    }
    // A primary touch that goes down on a touch area is that area's alone: Qt Quick touch areas take
    // the mouse as a touch too, so emulating it as well would report the touch twice.
    if (phase == QEvent::TouchBegin && primaryTookPart && m_touches.size() == changed.size())
        m_primaryIsTouchOnly = content && touchAcceptingItemAt(content, primaryPosition);
    if (phase == QEvent::TouchEnd) {
        m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                       [&](const ActiveTouch& t) {
                                           return std::find(changed.begin(), changed.end(), t.id) !=
                                                  changed.end();
                                       }),
                        m_touches.end());
    }
    if (phase == QEvent::TouchBegin && anyTouchTarget)
        m_touchesOnTouchArea = true;
    if (anyTouchTarget || m_touchesOnTouchArea)
        WindowTouchInput::send(window, m_touchPoints, (unsigned long)(now()));
    if (primaryTookPart && !m_primaryIsTouchOnly)
        sendEmulatedMouse(phase, primaryPosition);
    if (m_touches.empty()) {
        m_primaryTouchId = -1;
        m_primaryIsTouchOnly = false;
        m_touchesOnTouchArea = false;
    }
}

void Cocos2DWrapper::sendEmulatedMouse(int phase, const QPointF& position) {
    QQuickWindow* window = inputWindow();
    const QPointF local(qRound(position.x()), qRound(position.y()));
    const QPointF global = local + QPointF(window->position());
    const qint64 time = now();
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
        event.setTimestamp(quint64(time));
        QCoreApplication::sendEvent(window, &event);
    };
    if (phase == QEvent::TouchBegin) {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const bool doubleClick =
            time - m_lastReleaseTime < interval && m_lastPressType != QEvent::MouseButtonDblClick;
        m_lastPressType = doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        // Qt Quick, like every Qt 6 window, expects the press of the second click before its
        // double-click event; MouseArea then reports doubleClicked instead of a second clicked.
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        if (doubleClick)
            send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    } else if (phase == QEvent::TouchUpdate) {
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    } else {
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        m_lastReleaseTime = time;
    }
}

void Cocos2DWrapper::touchesBegan(CCSet* touches) {
    sendTouches(QEvent::TouchBegin, touches);
}

void Cocos2DWrapper::touchesMoved(CCSet* touches) {
    sendTouches(QEvent::TouchUpdate, touches);
}

void Cocos2DWrapper::touchesEnded(CCSet* touches) {
    sendTouches(QEvent::TouchEnd, touches);
}
