#include "Box2DDebugDraw.h"

#include "Box2DDebugDrawNode.h"
#include "Box2DWorld.h"
#include "DebugDraw.h"

#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <box2d/b2_world.h>

Box2DDebugDraw::Box2DDebugDraw(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setFlag(ItemHasContents, true);
    connect(this, &QQuickItem::opacityChanged, this, &Box2DDebugDraw::updateNode);
    connect(this, &QQuickItem::widthChanged, this, &Box2DDebugDraw::updateNode);
    connect(this, &QQuickItem::heightChanged, this, &Box2DDebugDraw::updateNode);
}

Box2DDebugDraw::~Box2DDebugDraw() {
    if (m_node) {
        m_node->removeFromParentAndCleanup(true);
        m_node->release();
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
    if (isVisible() && opacity() > 0)
        update();
}

void Box2DDebugDraw::updateNode() {
    if (!m_node)
        return;
    m_node->setItemSize(float(width()), float(height()));
    m_node->setOpacity(float(opacity()));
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
    // The bridge mirrors items after they load; until this item has its node, try again next step.
    cocos2d::CCNode* itemNode = nullptr;
    if (!QMetaObject::invokeMethod(m_cocosWrapper, "getNodeFromObject", Qt::DirectConnection,
                                   Q_RETURN_ARG(cocos2d::CCNode*, itemNode), Q_ARG(QQuickItem*, this)) ||
        !itemNode)
        return;
    m_node = new Box2DDebugDrawNode();
    m_node->setWorld(m_world);
    updateNode();
    itemNode->addChild(m_node);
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
