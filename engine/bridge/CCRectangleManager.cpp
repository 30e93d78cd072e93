#include "CCRectangleManager.h"

#include <QColor>
#include <QQuickItem>
#include <QtDebug>

#include <cocos2d.h>

using namespace cocos2d;

CCNode* CCRectangleManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    applyInitialGeometry(item, node);
    node->setAnchorPoint(ccp(0, 1));
    const QColor color = item->property("color").value<QColor>();
    CCLayerColor* layer = CCLayerColor::layerWithColorWidthHeight(
        ccc4(GLubyte(color.red()), GLubyte(color.green()), GLubyte(color.blue()), 255),
        GLfloat(item->width()), GLfloat(item->height()));
    layer->setIsRelativeAnchorPoint(true);
    layer->setAnchorPoint(ccp(0, 1));
    node->addChild(layer, 0, 0);
    connectCommon(item);
    record(item, node);
    connectOpacityChain(item, SLOT(itemOpacityChanged()));
    connectItem(item, SIGNAL(colorChanged()), SLOT(itemColorChanged()));
    applyOpacity(item, node);
    return node;
}

CCLayerColor* CCRectangleManager::layerOf(QQuickItem* item, CCNode* node) const {
    auto* layer = static_cast<CCLayerColor*>(node->getChildByTag(0));
    if (!layer)
        qWarning() << "WARNING: layer not known for node" << static_cast<void*>(node)
                   << "and QDeclarativeRectangle item" << item;
    return layer;
}

void CCRectangleManager::applyOpacity(QQuickItem* item, CCNode* node) {
    if (CCLayerColor* layer = layerOf(item, node))
        applyOpacityRule(item, node, [layer](GLubyte opacity) { layer->setOpacity(opacity); });
}

void CCRectangleManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    if (CCLayerColor* layer = layerOf(item, node))
        layer->setContentSize(CCSize(float(item->width()), float(item->height())));
    AbstractCCNodeManager::itemSizeChanged();
}

void CCRectangleManager::itemColorChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    const QColor color = item->property("color").value<QColor>();
    if (CCLayerColor* layer = layerOf(item, node))
        layer->setColor(ccc3(GLubyte(color.red()), GLubyte(color.green()), GLubyte(color.blue())));
}

void CCRectangleManager::itemOpacityChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        applyOpacity(item, node);
}
