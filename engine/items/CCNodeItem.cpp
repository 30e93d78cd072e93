/*
 * Manages a kit node from its creation at completion to its release with the item. Without a
 * wrapper no node is made here, and the later steps do nothing. createBaseNodeAndAddToParent() is
 * a separate step that needs the node to exist; it places the node in the tree and then copies the
 * item's current geometry and visibility to it.
 */
#include "CCNodeItem.h"

#include "Cocos2DWrapper.h"
#include "EngineScene.h"
#include "ItemGeometry.h"

#include <QQmlContext>
#include <QTimer>
#include <QtDebug>

#include <cocos2d.h>

using namespace cocos2d;

CCNodeItem::CCNodeItem(QQuickItem* parent) : VisualItemPropertyObserver(parent) {}

CCNodeItem::~CCNodeItem() {
    // The item's own reference keeps the node alive while it is taken out of its parent, so
    // release() must come last.
    if (m_node) {
        if (m_node->getParent())
            m_node->removeFromParentAndCleanup(true);
        // Released through its count: a parent that held the last reference has already let go.
        m_node->release();
        m_node = nullptr;
    }
    if (m_wrapper)
        m_wrapper->itemDestroyed(this);
}

void CCNodeItem::componentComplete() {
    VisualItemPropertyObserver::componentComplete();
    if (!m_wrapper)
        return;
    connect(this, &QQuickItem::visibleChanged, this, &CCNodeItem::itemVisibleChanged);
    connect(m_wrapper, &QObject::destroyed, this, &CCNodeItem::cocosWrapperDestroyed);
    // A node that is already set is kept, and is not entered in the registry here.
    if (!m_node) {
        // A new node starts with a count of one and is not autoreleased; that is the reference the
        // destructor drops.
        m_node = new CCNode();
        m_node->init();
        if (!m_wrapper->getNodeFromObject(this))
            m_wrapper->setNodeFromObject(this, m_node);
    }
    // The game window publishes itself when it completes, after the items inside it: read the
    // context properties at the first event-loop pass.
    QTimer::singleShot(0, this, &CCNodeItem::readContextProperties);
}

void CCNodeItem::readContextProperties() {
    QQmlContext* context = qmlContext(this);
    m_system = context ? context->contextProperty(QStringLiteral("system")).value<QObject*>() : nullptr;
    if (!m_system)
        qWarning("[CCNodeItem] WARNING: System Context Property was not found!");
    m_rootGameWindow =
        context ? context->contextProperty(QStringLiteral("rootGameWindow")).value<QObject*>() : nullptr;
    if (!m_rootGameWindow)
        qWarning("[CCNodeItem] WARNING: GameWindowItem Context Property was not found!");
}

void CCNodeItem::createBaseNodeAndAddToParent(CCNode* intermediate) {
    if (!m_node)
        return;
    // Skipped when the node already hangs there, since addChild() asserts that a node has no
    // parent. The cast drops the fraction of z: 1.7 becomes 1.
    if (intermediate && m_node->getParent() != intermediate)
        intermediate->addChild(m_node, int(z()));
    // The bridge hangs it under the parent item's node and moves it when the item is given another parent.
    CCNode* outermost = intermediate ? intermediate : m_node;
    if (!m_wrapper || !m_wrapper->attachOwnNode(this, outermost))
        return; // logged by the bridge
    // vertexZ is looked up by name, so an item without such a property leaves ok false and the
    // node keeps its default.
    bool ok = false;
    const double vertexZ = property("vertexZ").toDouble(&ok);
    if (ok && vertexZ != 0) {
        m_node->setVertexZ(float(vertexZ));
        if (vertexZ > 50)
            qWarning()
                << "WARNING: CCNodeItem: setting the vertexZ property to a too high value can lead to "
                   "undesired effects, like position changes!!! thus choose vertexZ between -20 to +20! used "
                   "vertexZ:"
                << vertexZ << "for item:" << this;
    }
    if (ignoreParentRotation())
        applyRotationInversion(m_node, true);
    // Geometry goes to the item's own node; an intermediate node is left as the caller set it up.
    m_node->setPosition(ItemGeometry::nodePosition(this));
    m_node->setRotation(float(ItemGeometry::rotation(this)));
    const QPointF scale = ItemGeometry::scale(this);
    m_node->setScaleX(float(scale.x()));
    m_node->setScaleY(float(scale.y()));
    m_node->setIsVisible(isVisible());
}

// isVisible() is the effective visibility, so this also runs when an ancestor is hidden or shown.
void CCNodeItem::itemVisibleChanged() {
    if (m_node)
        m_node->setIsVisible(isVisible());
}

// Keeps the destructor and later calls from using a wrapper that died before the item.
void CCNodeItem::cocosWrapperDestroyed() {
    m_wrapper = nullptr;
}
