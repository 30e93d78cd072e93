#include "CCFlickableManager.h"

#include "Cocos2DWrapper.h"

#include "CCClipNode.h"
#include "ItemGeometry.h"

#include <QQuickItem>
#include <QtDebug>

#include <cocos2d.h>

using namespace cocos2d;

CCNode* CCFlickableManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCClipNode* clip = CCClipNode::node();
    if (!attachToParent(clip, parentNode, int(item->z()), "AbstractCCNodeManager"))
        return nullptr;
    CCNode* node = createBaseNode(item, clip);
    if (!node) {
        clip->removeFromParentAndCleanup(true);
        return nullptr;
    }
    m_clipNodes.insert(item, clip);
    applyInitialGeometry(item, node);
    node->setAnchorPoint(ccp(0, 1));
    connectCommon(item);
    // The flickable's own moves place the base node at once, with the clip region.
    disconnectItem(item, SIGNAL(xChanged()), SLOT(itemPositionChanged()));
    disconnectItem(item, SIGNAL(yChanged()), SLOT(itemPositionChanged()));
    disconnectItem(item, SIGNAL(rotationChanged()), SLOT(itemRotationChanged()));
    record(item, node);
    placeBaseNode(item, node);
    updateClipRegion(item);
    connectItem(item, SIGNAL(widthChanged()), SLOT(itemFlickableSizeChanged()));
    connectItem(item, SIGNAL(heightChanged()), SLOT(itemFlickableSizeChanged()));
    connectItem(item, SIGNAL(xChanged()), SLOT(itemFlickablePositionChanged()));
    connectItem(item, SIGNAL(yChanged()), SLOT(itemFlickablePositionChanged()));
    connectItem(item, SIGNAL(rotationChanged()), SLOT(itemFlickableRotationChanged()));
    connectItem(item, SIGNAL(clipChanged(bool)), SLOT(itemClipChanged(bool)));
    // Moving or resizing any ancestor moves the clip region too.
    for (QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        connect(ancestor, &QQuickItem::xChanged, item, &QQuickItem::xChanged);
        connect(ancestor, &QQuickItem::yChanged, item, &QQuickItem::yChanged);
        connect(ancestor, &QQuickItem::widthChanged, item, &QQuickItem::widthChanged);
        connect(ancestor, &QQuickItem::heightChanged, item, &QQuickItem::heightChanged);
    }
    clip->setClipsToBounds(item->clip());
    return node;
}

void CCFlickableManager::placeBaseNode(QQuickItem* item, CCNode* node) {
    // The content offset is the content item's own position: its node, below this one, carries it.
    node->setPosition(ItemGeometry::nodePosition(item));
}

void CCFlickableManager::updateClipRegion(QQuickItem* item) {
    CCClipNode* clip = m_clipNodes.value(item, nullptr);
    if (!clip)
        return;
    clip->setClippingRegion(float(item->x()), float(item->y()), float(item->width()), float(item->height()));
    clip->setRotation(float(item->rotation()));
}

void CCFlickableManager::itemFlickableSizeChanged() {
    updateClipRegion(senderItem());
}

void CCFlickableManager::itemFlickablePositionChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        placeBaseNode(item, node);
    updateClipRegion(item);
}

void CCFlickableManager::itemFlickableRotationChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item)) {
        node->setRotation(float(ItemGeometry::rotation(item)));
        placeBaseNode(item, node);
    }
    updateClipRegion(item);
}

void CCFlickableManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    const QPointF scale = ItemGeometry::scale(item);
    node->setScaleX(float(scale.x()));
    node->setScaleY(float(scale.y()));
    placeBaseNode(item, node);
}

void CCFlickableManager::itemClipChanged(bool clipped) {
    if (CCClipNode* clip = m_clipNodes.value(senderItem(), nullptr))
        clip->setClipsToBounds(clipped);
}

void CCFlickableManager::itemDestroyed(QObject* object) {
    // The base node hangs below the clip node: take the clip node (and so the base node) out.
    CCClipNode* clip = m_clipNodes.take(object);
    CCNode* node = nodeForItem(object);
    if (clip && node && node->getParent() == clip && clip->getParent()) {
        clip->removeFromParentAndCleanup(true);
        m_nodes.remove(object);
        node->release();
        m_wrapper->itemDestroyed(object);
        return;
    }
    AbstractCCNodeManager::itemDestroyed(object);
}
