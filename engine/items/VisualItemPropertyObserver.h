#pragma once

#include "Cocos2DWrapper.h"

#include <QPointer>
#include <QQuickItem>

// Base of the engine's native items: reports its own geometry changes (position, size, rotation,
// scale) straight to the render bridge instead of relying on the generic property signals, and can
// keep its orientation when its parent rotates (ignoreParentRotation). Without the cocos renderer
// (no "cocosWrapper" context property) it reports nothing, and ignoreParentRotation counter-rotates
// the item itself.
class VisualItemPropertyObserver : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(
        bool observingEnabled READ observingEnabled WRITE setObservingEnabled NOTIFY observingEnabledChanged)
    Q_PROPERTY(bool ignoreParentRotation READ ignoreParentRotation WRITE setIgnoreParentRotation NOTIFY
                   ignoreParentRotationChanged)
public:
    explicit VisualItemPropertyObserver(QQuickItem* parent = nullptr);

    bool observingEnabled() const { return m_observingEnabled; }
    // Stores the value and emits the change signal on every call; while false no geometry is reported.
    void setObservingEnabled(bool enabled);
    bool ignoreParentRotation() const { return m_ignoreParentRotation; }
    void setIgnoreParentRotation(bool ignore);

    Cocos2DWrapper* cocosWrapper() const { return m_wrapper; }
    bool isCompleted() const { return m_completed; }

signals:
    void observingEnabledChanged();
    void ignoreParentRotationChanged();

public slots:
    // Rotation = minus the parent item's rotation (QML renderer).
    void parentRotationChanged();
    void updateItemPositionAndRotationImmediately();
    // Called by a node manager right after it made this item's node.
    void nodeIsInitializedUdateIgnoreParentRotation(cocos2d::CCNode* currentNode);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // Makes node drawn without its parent node's rotation (ignore) or with it again.
    void applyRotationInversion(cocos2d::CCNode* node, bool ignore);

    QPointer<Cocos2DWrapper> m_wrapper;

private slots:
    void itemScaleChanged();

private:
    bool reporting() const { return m_wrapper && m_completed && m_observingEnabled; }
    void followParentRotation(bool follow);

    bool m_completed = false;
    bool m_observingEnabled = true;
    bool m_ignoreParentRotation = false;
    QMetaObject::Connection m_parentRotation;
};
