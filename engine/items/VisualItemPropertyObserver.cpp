/*
 * Pushes an item's position, rotation and scale to the cocos node that draws it or, when there is
 * no wrapper, counter-rotates the item through a signal connection. componentComplete looks the
 * wrapper up, and what it finds chooses between the two ways. Changes go out only while
 * reporting() holds, so those made before completion are not sent one by one. The rotation
 * inversion needs nodes that may be made later than the item, so it can also be applied from the
 * callback that receives the new node.
 */
#include "VisualItemPropertyObserver.h"

#include "Cocos2DWrapper.h"
#include "ItemGeometry.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtDebug>

#include <cocos2d.h>

VisualItemPropertyObserver::VisualItemPropertyObserver(QQuickItem* parent) : QQuickItem(parent) {
    // A new transform origin shares the scale handler: the handler ends by reporting the position,
    // and the mapped position depends on both values.
    connect(this, &QQuickItem::scaleChanged, this, &VisualItemPropertyObserver::itemScaleChanged);
    connect(this, &QQuickItem::transformOriginChanged, this, &VisualItemPropertyObserver::itemScaleChanged);
}

void VisualItemPropertyObserver::setObservingEnabled(bool enabled) {
    m_observingEnabled = enabled;
    emit observingEnabledChanged();
}

void VisualItemPropertyObserver::setIgnoreParentRotation(bool ignore) {
    if (ignore == m_ignoreParentRotation)
        return;
    m_ignoreParentRotation = ignore;
    // Before completion the wrapper has not been looked up, so the value is only stored.
    // componentComplete then applies it for the QML renderer, and the node callback applies it to
    // a cocos node.
    if (m_completed && parentItem()) {
        if (m_wrapper)
            applyRotationInversion(m_wrapper->getNodeFromObject(this), ignore);
        else
            followParentRotation(ignore);
    }
    emit ignoreParentRotationChanged();
}

void VisualItemPropertyObserver::followParentRotation(bool follow) {
    // Dropping the old connection first keeps at most one parent connected when this runs again
    // after a change of parent.
    disconnect(m_parentRotation);
    if (follow && parentItem()) {
        m_parentRotation = connect(parentItem(), &QQuickItem::rotationChanged, this,
                                   &VisualItemPropertyObserver::parentRotationChanged);
        parentRotationChanged();
    }
}

// With the parent at 30 degrees the item gets -30, and the two cancel out. Rotations of ancestors
// further up still show.
void VisualItemPropertyObserver::parentRotationChanged() {
    if (parentItem())
        setRotation(-parentItem()->rotation());
}

void VisualItemPropertyObserver::updateItemPositionAndRotationImmediately() {
    if (m_wrapper)
        m_wrapper->updateItemPositionAndRotationImmediately(this);
}

void VisualItemPropertyObserver::applyRotationInversion(cocos2d::CCNode* node, bool ignore) {
    cocos2d::CCNode* parentNode =
        parentItem() && m_wrapper ? m_wrapper->getNodeFromObject(parentItem()) : nullptr;
    // The inversion refers to the parent item's node, so both nodes must exist; if either is
    // missing the node stays as it was.
    if (!node || !parentNode) {
        qWarning()
            << "WARNING: VisualItemPropertyObserver: no parent of ignoreParentNode found or!? a parent must "
               "exist!?"
            << static_cast<void*>(node) << static_cast<void*>(parentNode);
        return;
    }
    node->setRotationInversionNode(ignore ? parentNode : nullptr);
}

void VisualItemPropertyObserver::nodeIsInitializedUdateIgnoreParentRotation(cocos2d::CCNode* currentNode) {
    // With the flag off there is work only if the node still carries an inversion, which is then
    // cleared.
    if (!m_ignoreParentRotation && (!currentNode || !currentNode->getRotationInversionNode()))
        return;
    applyRotationInversion(currentNode, m_ignoreParentRotation);
}

void VisualItemPropertyObserver::componentComplete() {
    QQuickItem::componentComplete();
    QObject* top = this;
    // The context of the topmost object is asked first; the item's own context is the fallback
    // when that object has none.
    while (top->parent())
        top = top->parent();
    QQmlContext* context = QQmlEngine::contextForObject(top);
    if (!context)
        context = qmlContext(this);
    if (context)
        m_wrapper = qobject_cast<Cocos2DWrapper*>(
            context->contextProperty(QStringLiteral("cocosWrapper")).value<QObject*>());
    // The value does not change here, but the setter emits on every call, so listeners learn the
    // state once the wrapper is known.
    if (m_wrapper)
        setObservingEnabled(m_observingEnabled);
    if (m_ignoreParentRotation && !m_wrapper)
        followParentRotation(true);
    m_completed = true;
}

void VisualItemPropertyObserver::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemRotationHasChanged && reporting())
        m_wrapper->updateItemRotation(this, ItemGeometry::rotation(this));
    // The QML renderer turns the item against its new parent (the bridge re-points its node itself).
    if (change == ItemParentHasChanged && m_completed && m_ignoreParentRotation && !m_wrapper)
        followParentRotation(true);
    QQuickItem::itemChange(change, value);
}

void VisualItemPropertyObserver::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The mapped origin depends on the position and, with a transform origin other than the top-left
    // corner, on the size.
    if (reporting())
        m_wrapper->updateItemPosition(this);
}

void VisualItemPropertyObserver::itemScaleChanged() {
    if (!reporting())
        return;
    // The node may not exist yet; the position update below is passed on even then.
    if (cocos2d::CCNode* node = m_wrapper->getNodeFromObject(this)) {
        const QPointF scale = ItemGeometry::scale(this);
        node->setScaleX(float(scale.x()));
        node->setScaleY(float(scale.y()));
    }
    m_wrapper->updateItemPosition(this);
}
