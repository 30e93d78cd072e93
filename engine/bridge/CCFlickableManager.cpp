#include "CCFlickableManager.h"

#include "CCClipNode.h"
#include "Cocos2DWrapper.h"
#include "ItemGeometry.h"
#include "QuickItemCulling.h"

#include <QQuickItem>

#include <cocos2d.h>

#include <algorithm>

using namespace cocos2d;

CCNode* CCFlickableManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    applyInitialGeometry(item, node);
    node->setAnchorPoint(ccp(0, 1));
    connectCommon(item);
    // The flickable's own moves place the base node at once, with the clip region (its
    // itemPositionChanged does nothing).
    disconnectItem(item, SIGNAL(rotationChanged()), SLOT(itemRotationChanged()));
    record(item, node);
    // A flickable always has its clip node; it clips while clip is on.
    ensureClipNode(item, node);
    placeBaseNode(item, node);
    for (const char* signal : {SIGNAL(xChanged()), SIGNAL(yChanged()), SIGNAL(rotationChanged()),
                               SIGNAL(widthChanged()), SIGNAL(heightChanged())})
        connectItem(item, signal, SLOT(itemFlickableGeometryChanged()));
    if (item->inherits("QQuickItemView"))
        m_views.push_back(item);
    return node;
}

void CCFlickableManager::itemDestroyed(QObject* object) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), object), m_views.end());
    AbstractCCNodeManager::itemDestroyed(object);
}

void CCFlickableManager::applyViewCulling() {
    // Only this frame's culled delegates are kept: a destroyed one drops out by itself.
    std::swap(m_culled, m_culledBefore);
    m_culled.clear();
    for (QQuickItem* view : m_views) {
        auto* content = view->property("contentItem").value<QQuickItem*>();
        if (!content)
            continue;
        for (QQuickItem* delegate : content->childItems()) {
            CCNode* node = m_wrapper->getNodeFromObject(delegate);
            if (!node)
                continue;
            if (QuickItemCulling::isCulled(delegate)) {
                node->setIsVisible(false);
                m_culled.push_back(delegate);
            } else if (std::find(m_culledBefore.begin(), m_culledBefore.end(), delegate) !=
                       m_culledBefore.end()) {
                m_wrapper->refreshVisibility(delegate);
            }
        }
    }
}

void CCFlickableManager::placeBaseNode(QQuickItem* item, CCNode* node) {
    // The content offset is the content item's own position: its node, below this one, carries it.
    node->setPosition(ItemGeometry::nodePosition(item));
    node->setRotation(float(ItemGeometry::rotation(item)));
}

void CCFlickableManager::itemFlickableGeometryChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        placeBaseNode(item, node);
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
    updateClipRegion(item);
}
