#include "Box2DDebugDraw.h"

#include "Box2DDebugDrawNode.h"
#include "Box2DWorld.h"
#include "DebugDraw.h"

#include <CCDirector.h>
#include <CCNode.h>
#include <CCScene.h>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <box2d/b2_world.h>

namespace {

// The item's opacity times its ancestors' (0 to 1): what the scene shows of it.
float effectiveOpacity(const QQuickItem* item) {
    qreal opacity = 1;
    for (const QQuickItem* i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    return float(opacity);
}

} // namespace

Box2DDebugDraw::Box2DDebugDraw(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setFlag(ItemHasContents, true);
    connect(this, &QQuickItem::opacityChanged, this, &Box2DDebugDraw::updateNode);
    connect(this, &QQuickItem::visibleChanged, this, &Box2DDebugDraw::updateNode);
    connect(this, &QQuickItem::widthChanged, this, &Box2DDebugDraw::updateNode);
    connect(this, &QQuickItem::heightChanged, this, &Box2DDebugDraw::updateNode);
}

Box2DDebugDraw::~Box2DDebugDraw() {
    if (m_node) {
        m_node->removeFromParentAndCleanup(true);
        m_node->release();
    }
    if (m_baseNode) {
        if (m_cocosWrapper)
            QMetaObject::invokeMethod(m_cocosWrapper, "itemDestroyed", Qt::DirectConnection,
                                      Q_ARG(QObject*, this));
        m_baseNode->removeFromParentAndCleanup(true);
        m_baseNode->release();
    }
}

void Box2DDebugDraw::setWorld(Box2DWorld* world) {
    if (m_world == world)
        return;
    if (m_world)
        disconnect(m_world, nullptr, this, nullptr);
    m_world = world;
    if (world)
        connect(world, &Box2DWorld::stepped, this, &Box2DDebugDraw::onWorldStepped);
    if (m_node)
        m_node->setWorld(world);
    emit worldChanged();
}

void Box2DDebugDraw::onWorldStepped() {
    if (!m_node)
        attachToCocosNode();
    if (m_node) {
        updateNode(); // the item may have moved with an ancestor
        return;
    }
    if (!m_cocosWrapper && isVisible() && opacity() > 0)
        update();
}

void Box2DDebugDraw::updateNode() {
    if (!m_node)
        return;
    m_node->setItemSize(float(width()), float(height()));
    m_node->setOpacity(effectiveOpacity(this));
    m_node->setIsVisible(isVisible());
    if (m_baseNode && m_anchored && isVisible()) {
        // A null anchor item maps to the scene, the root layer's coordinates.
        const QPointF origin = mapToItem(m_anchorItem, QPointF());
        m_baseNode->setPosition(cocos2d::ccp(float(origin.x()), float(-origin.y())));
    }
}

cocos2d::CCNode* Box2DDebugDraw::rootLayer() {
    // The application delegate puts the bridge's root layer into the running scene with tag 0.
    cocos2d::CCScene* scene = cocos2d::CCDirector::sharedDirector()->getRunningScene();
    return scene ? scene->getChildByTag(0) : nullptr;
}

cocos2d::CCNode* Box2DDebugDraw::bridgeNodeOf(QQuickItem* item) const {
    cocos2d::CCNode* node = nullptr;
    if (!QMetaObject::invokeMethod(m_cocosWrapper, "getNodeFromObject", Qt::DirectConnection,
                                   Q_RETURN_ARG(cocos2d::CCNode*, node), Q_ARG(QQuickItem*, item)))
        return nullptr;
    return node;
}

void Box2DDebugDraw::attachToCocosNode() {
    if (!m_cocosChecked) {
        m_cocosChecked = true;
        QQmlEngine* engine = qmlEngine(this);
        if (engine)
            m_cocosWrapper = engine->rootContext()->contextProperty("cocosWrapper").value<QObject*>();
    }
    if (!m_cocosWrapper)
        return;
    cocos2d::CCNode* parentNode = bridgeNodeOf(this);
    if (!parentNode) {
        // Not mirrored: find the nearest mirrored ancestor. The node goes in with the z of the item
        // that is that ancestor's child on the way up, so it draws where that item would.
        QQuickItem* below = this;
        QQuickItem* ancestor = parentItem();
        cocos2d::CCNode* ancestorNode = nullptr;
        for (; ancestor; below = ancestor, ancestor = ancestor->parentItem()) {
            if ((ancestorNode = bridgeNodeOf(ancestor)))
                break;
        }
        if (!ancestorNode) {
            // No ancestor draws anything, so none has a node: once the tree is mirrored, the node
            // hangs under the root layer, whose origin is the scene's top-left corner. Before that,
            // try again after the next step.
            bool treeMirrored = false;
            QMetaObject::invokeMethod(m_cocosWrapper, "getAppStarted", Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, treeMirrored));
            if (!treeMirrored || !(ancestorNode = rootLayer()))
                return;
            ancestor = nullptr;
        }
        m_baseNode = new cocos2d::CCNode();
        m_baseNode->init();
        ancestorNode->addChild(m_baseNode, int(below->z()));
        m_anchorItem = ancestor;
        m_anchored = true;
        QMetaObject::invokeMethod(m_cocosWrapper, "setNodeFromObject", Qt::DirectConnection,
                                  Q_ARG(QQuickItem*, this), Q_ARG(cocos2d::CCNode*, m_baseNode));
        parentNode = m_baseNode;
    }
    m_node = new Box2DDebugDrawNode();
    m_node->setWorld(m_world);
    parentNode->addChild(m_node);
    updateNode();
}

void Box2DDebugDraw::paint(QPainter* painter) {
    b2World* world = m_world ? m_world->box2DWorld() : nullptr;
    if (!world)
        return;
    painter->fillRect(QRectF(0, 0, width(), height()), QColor(0, 0, 0, 16));
    painter->setRenderHint(QPainter::Antialiasing, true);
    DebugDraw adapter(painter);
    world->SetDebugDraw(&adapter);
    world->DebugDraw();
    world->SetDebugDraw(nullptr);
}
