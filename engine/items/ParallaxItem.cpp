#include "ParallaxItem.h"

#include "Cocos2DWrapper.h"

#include <QtDebug>

#include <cmath>

#include <cocos2d.h>

using namespace cocos2d;

ParallaxItem::ParallaxItem(QQuickItem* parent) : CCNodeItem(parent) {
    m_setupTimer.setSingleShot(true);
    m_setupTimer.setInterval(0);
    connect(&m_setupTimer, &QTimer::timeout, this, &ParallaxItem::setup);
    m_setupTimer.start();
}

void ParallaxItem::setRatio(const QPointF& ratio) {
    if (std::abs(ratio.x() - m_ratio.x()) <= 1e-12 && std::abs(ratio.y() - m_ratio.y()) <= 1e-12)
        return;
    m_ratio = ratio;
    emit ratioChanged();
}

void ParallaxItem::setup() {
    m_setupTimer.stop();
    if (!m_wrapper)
        return; // the QML renderer: the children move with the item
    createBaseNodeAndAddToParent();
    if (!m_node || !m_node->getParent()) {
        qWarning("ParallaxItem: The node of this item was not available. The function "
                 "createBaseNodeAndAddToParent() may not be called before.");
        return;
    }
    CCParallaxNode* parallax = CCParallaxNode::node();
    m_node->addChild(parallax);
    parallax->setRotationInversionNode(m_node->getParent());
    const CCPoint ratio = ccp(float(m_ratio.x()), float(m_ratio.y()));
    const QObjectList children = this->children();
    for (QObject* child : children) {
        auto* item = qobject_cast<QQuickItem*>(child);
        CCNode* node = item ? m_wrapper->getNodeFromObject(item) : nullptr;
        if (!node)
            continue;
        // Out of its old parent for good (kept alive across the move), so it is drawn once.
        node->retain();
        if (node->getParent())
            node->getParent()->removeChild(node, false);
        parallax->addChild(node, node->getZOrder(), ratio, node->getPosition());
        node->release();
    }
}
