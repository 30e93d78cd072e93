/*
 * Gives a plain container a node when something drawable sits at or below it, found by a
 * depth-first walk over child items. The node draws nothing itself and only passes its transform
 * to the nodes beneath. Once recorded, it is looked up again when the item's visibility changes.
 */
#include "CCNodeManager.h"

#include "Cocos2DWrapper.h"

#include <QQuickItem>

#include <cocos2d.h>

using namespace cocos2d;

bool CCNodeManager::isDrawable(const QObject* object) {
    static const char* const kinds[] = {"QQuickImageBase", "VisualItemPropertyObserver",
                                        "SimpleImage",     "SpriteImageItem",
                                        "QQuickRectangle", "QQuickLoader",
                                        "QQuickText",      "ParticleSystem",
                                        "QQuickFlickable", "SpriteBatchContainerItem"};
    for (const char* kind : kinds) {
        // inherits() compares class names up the whole base chain, so types derived from these
        // kinds count too.
        if (object->inherits(kind))
            return true;
    }
    return false;
}

bool CCNodeManager::handles(QObject* item) const {
    if (!qobject_cast<QQuickItem*>(item))
        return false;
    if (isDrawable(item))
        return true;
    // Child items, as Qt Quick draws them: a Repeater's or a view's delegates are no child objects.
    const QList<QQuickItem*> children = static_cast<QQuickItem*>(item)->childItems();
    for (QQuickItem* child : children) {
        if (handles(child))
            return true;
    }
    return false;
}

CCNode* CCNodeManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    node->setIsDrawableNode(false);
    applyInitialGeometry(item, node);
    node->setAnchorPoint(ccp(0, 1));
    connectCommon(item);
    record(item, node);
    return node;
}

void CCNodeManager::itemVisibleChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    // The node is placed before it is shown, so it does not appear at its old place. isVisible()
    // is the effective state: an item under a hidden parent reads false.
    if (item->isVisible())
        m_wrapper->updateItemPositionAndRotationImmediately(item);
    node->setIsVisible(item->isVisible());
}
