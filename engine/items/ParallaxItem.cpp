/*
 * Makes an item's children move at a ratio of its ancestors' motion under either renderer. A timer
 * runs setup() once, which moves the children's nodes into a kit parallax node if there is a
 * wrapper, and otherwise gives each child a ParallaxShift. In that second case moves of the
 * watched items and window height changes call updateQuickShifts(), which works out one shift from
 * accumulatedPosition() for all the children.
 */
#include "ParallaxItem.h"

#include "Cocos2DWrapper.h"
#include "ItemGeometry.h"
#include "ParallaxShift.h"
#include "ScenePositionObserver.h"

#include <QQuickWindow>
#include <QtDebug>

#include <cmath>

#include <cocos2d.h>

using namespace cocos2d;

ParallaxItem::ParallaxItem(QQuickItem* parent) : CCNodeItem(parent) {
    m_setupTimer.setSingleShot(true);
    // Waiting for the event loop lets the code that creates the item set its ratio and add its
    // children first.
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

QPointF ParallaxItem::accumulatedPosition() {
    QPointF sum(0, window() ? window()->height() : 0);
    for (QQuickItem* item = this; item; item = item->parentItem()) {
        const CCPoint p = ItemGeometry::nodePosition(item);
        sum += QPointF(p.x, p.y);
    }
    return sum;
}

void ParallaxItem::setup() {
    m_setupTimer.stop();
    if (!m_wrapper) {
        setupQuickShifts();
        return;
    }
    createBaseNodeAndAddToParent();
    // The parent is needed too: it becomes the rotation inversion node below.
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
        // Passing false skips the cleanup, so the node's running actions and schedules survive the
        // move.
        if (node->getParent())
            node->getParent()->removeChild(node, false);
        parallax->addChild(node, node->getZOrder(), ratio, node->getPosition());
        node->release();
    }
}

void ParallaxItem::setupQuickShifts() {
    m_setupRatio = m_ratio;
    if (m_setupRatio == QPointF(1, 1))
        return; // children move exactly with their ancestors: nothing to shift
    const QList<QQuickItem*> children = childItems();
    for (QQuickItem* child : children) {
        auto* shift = new ParallaxShift(this);
        shift->appendToItem(child);
        m_shifts << shift;
    }
    watchAncestors();
    updateQuickShifts();
}

void ParallaxItem::watchAncestors() {
    // Without this, each renewed watch would add another call per move.
    for (const QMetaObject::Connection& connection : std::as_const(m_watch))
        disconnect(connection);
    m_watch = ScenePositionObserver::watchPositions(this, this, [this] { updateQuickShifts(); });
    if (window())
        m_watch << connect(window(), &QWindow::heightChanged, this, [this] { updateQuickShifts(); });
}

void ParallaxItem::updateQuickShifts() {
    // The kit places a child at offset + (ratio - 1) x accumulated, y up; items take y down.
    const QPointF accumulated = accumulatedPosition();
    // With ratio (0.5, 0.5) and accumulated (100, 200) the shift is (-50, 100): left and down.
    const QPointF shift((m_setupRatio.x() - 1) * accumulated.x(), -(m_setupRatio.y() - 1) * accumulated.y());
    for (const QPointer<ParallaxShift>& s : std::as_const(m_shifts)) {
        if (s)
            s->setShift(shift);
    }
}

void ParallaxItem::itemChange(ItemChange change, const ItemChangeData& value) {
    CCNodeItem::itemChange(change, value);
    // An empty list means set-up has not run or made no shifts, so there is nothing to renew.
    if ((change == ItemParentHasChanged || change == ItemSceneChange) && !m_shifts.isEmpty()) {
        watchAncestors();
        updateQuickShifts();
    }
}
