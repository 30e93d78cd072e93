#include "Cocos2DWrapper.h"

#include "AbstractCCNodeManager.h"
#include "EngineScene.h"
#include "ItemGeometry.h"
#include "LumoScheduler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QStyleHints>

#include <cocos2d.h>

using namespace cocos2d;

Cocos2DWrapper::Cocos2DWrapper(QQuickView* view, QObject* parent) : QObject(parent), m_view(view) {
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
}

void Cocos2DWrapper::adoptRootLayer(EngineScene* layer) {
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
        QMetaObject::invokeMethod(m_animatedSpriteManager, "updateSpriteBatchNodePositionsForWindowSize");
}

void Cocos2DWrapper::dropEmptyBatchNodes() {
    if (m_animatedSpriteManager)
        QMetaObject::invokeMethod(m_animatedSpriteManager, "removeEmptyBatchNodes");
}

// ---- tree mirroring -------------------------------------------------------------------------

void Cocos2DWrapper::createCocosTreeFromQmlTree(QObject* object) {
    if (!m_initialised || !object)
        return;
    AbstractCCNodeManager* manager = nullptr;
    for (AbstractCCNodeManager* candidate : m_managers) {
        if (candidate->handles(object)) {
            manager = candidate;
            break;
        }
    }
    if (!manager)
        return;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item)
        return;

    if (!m_nodes.contains(object)) {
        CCNode* parentNode = nullptr;
        QObject* parentObject = object->parent();
        if (parentObject) {
            parentNode = m_nodes.value(parentObject, nullptr);
            if (!parentNode)
                qWarning().nospace()
                    << "WARNING: no parentNode was found for this object, although the QML parent exists: "
                    << object << ", parentItem: " << parentObject
                    << " - this is probably an issue that the paren item is not supported by cocos yet! The "
                       "result is the node is added directly to the layer, and not to the parent node (which "
                       "does not exist).";
        }
        if (CCNode* node = manager->createNode(item, parentNode))
            m_nodes.insert(object, node);
    }
    if (!manager->mirrorsChildren())
        return;
    // Copy: creating nodes can run QML code that changes the child list.
    const QObjectList children = object->children();
    for (QObject* child : children) {
        if (qobject_cast<QQuickItem*>(child))
            createCocosTreeFromQmlTree(child);
    }
}

void Cocos2DWrapper::itemDestroyed(QObject* object) {
    m_nodes.remove(object);
    m_pending.remove(static_cast<QQuickItem*>(object));
}

CCNode* Cocos2DWrapper::getNodeFromObject(QQuickItem* item) const {
    return m_nodes.value(item, nullptr);
}

void Cocos2DWrapper::setNodeFromObject(QQuickItem* item, CCNode* node) {
    if (item)
        m_nodes.insert(item, node);
}

void Cocos2DWrapper::setLumoContentScaleFactor(qreal scaleFactor) {
    CCDirector::sharedDirector()->setLumoContentScaleFactor(scaleFactor);
}

// ---- geometry collection --------------------------------------------------------------------

void Cocos2DWrapper::updateItemPosition(QQuickItem* sendingItem) {
    CCNode* node = m_nodes.value(sendingItem, nullptr);
    if (!node)
        return;
    PendingGeometry& entry = m_pending[sendingItem];
    if (!entry.item) {
        entry.item = sendingItem;
        entry.node = node;
        entry.mark = PositionPending;
    } else {
        entry.mark |= PositionPending;
    }
}

void Cocos2DWrapper::updateItemRotation(QQuickItem* sendingItem, qreal rotation) {
    CCNode* node = m_nodes.value(sendingItem, nullptr);
    if (!node)
        return;
    PendingGeometry& entry = m_pending[sendingItem];
    if (!entry.item) {
        entry.item = sendingItem;
        entry.node = node;
        entry.mark = RotationPending;
    } else {
        entry.mark |= RotationPending;
    }
    entry.rotation = rotation;
}

void Cocos2DWrapper::updateItemScaleX(QQuickItem* sendingItem, qreal scaleX) {
    CCNode* node = m_nodes.value(sendingItem, nullptr);
    if (!node)
        return;
    PendingGeometry& entry = m_pending[sendingItem];
    if (!entry.item) {
        entry.item = sendingItem;
        entry.node = node;
        entry.mark = ScalePending;
        entry.scaleY = node->getScaleY();
    } else {
        entry.mark |= ScalePending;
    }
    entry.scaleX = scaleX;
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
    // Transforms are computed from the node's current values on demand, so world-space conversions
    // are current from here on.
}

// ---- frame ----------------------------------------------------------------------------------

void Cocos2DWrapper::applyWindowSettings() {
    if (!m_rootGameWindow) {
        QQmlContext* root = m_view ? m_view->rootContext() : nullptr;
        if (root)
            m_rootGameWindow = root->contextProperty(QStringLiteral("rootGameWindow")).value<QObject*>();
        if (!m_rootGameWindow) {
            qWarning("Cocos2DWrapper: WARNING: GameWindowItem Context Property was not found!");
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
    applyPendingGeometry();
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
            if (entry.mark & RotationPending)
                entry.node->setRotation(float(entry.rotation));
            entry.mark = NothingPending;
        } else {
            // Clean since the previous frame, or scale only: done.
            m_finishedPending.push_back(it.key());
        }
    }
    for (QQuickItem* item : m_finishedPending)
        m_pending.remove(item);
}

// ---- kit window listener --------------------------------------------------------------------

void Cocos2DWrapper::eglViewFrameTick(float dt) {
    frameTick(dt);
}

bool Cocos2DWrapper::eglViewReshape(int width, int height) {
    reanchor();
    if (!m_appStarted || !m_rootGameWindow)
        return false;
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
// The touch that goes down while none is down is the primary touch; it drives an emulated left mouse
// button (press or double-click, move, release) so that MouseArea works unchanged.

void Cocos2DWrapper::sendTouches(int phase, CCSet* touches) {
    QQuickWindow* window = inputWindow();
    if (!window || !touches)
        return;
    bool primaryTookPart = false;
    QPointF primaryPosition;
    for (CCObject* object : *touches) {
        auto* touch = static_cast<CCTouch*>(object);
        const CCPoint location = touch->locationInView();
        const QPointF position(location.x, location.y);
        const int id = touch->id();
        if (phase == QEvent::TouchBegin) {
            if (m_touches.empty())
                m_primaryTouchId = id;
            m_touches.push_back({id, position, position});
        } else {
            for (auto it = m_touches.begin(); it != m_touches.end(); ++it) {
                if (it->id != id)
                    continue;
                it->lastPosition = it->position;
                it->position = position;
                if (phase == QEvent::TouchEnd)
                    m_touches.erase(it);
                break;
            }
        }
        if (id == m_primaryTouchId) {
            primaryTookPart = true;
            primaryPosition = position;
        }
    }
    if (!primaryTookPart)
        return;

    const QPointF local(qRound(primaryPosition.x()), qRound(primaryPosition.y()));
    const QPointF global = local + QPointF(window->position());
    if (phase == QEvent::TouchBegin) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const bool doubleClick =
            now - m_lastReleaseTime < interval && m_lastPressType != QEvent::MouseButtonDblClick;
        m_lastPressType = doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        // Qt Quick expects a press before a double-click of the same button.
        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        if (doubleClick) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, local, local, global, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(window, &dbl);
        }
    } else if (phase == QEvent::TouchUpdate) {
        QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    } else {
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
        m_lastReleaseTime = QDateTime::currentMSecsSinceEpoch();
        if (m_touches.empty())
            m_primaryTouchId = -1;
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
