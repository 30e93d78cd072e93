#pragma once

#include <QPointF>
#include <QQuickItem>

// A translation of an item by `shift` (points, in its parent item's coordinates), applied after the
// item's position and before its own scale and rotation. ParallaxItem moves its children with it
// under the QML renderer. Owned by the ParallaxItem that makes it.
class ParallaxShift : public QQuickTransform {
    Q_OBJECT
public:
    using QQuickTransform::QQuickTransform;

    QPointF shift() const { return m_shift; }
    void setShift(const QPointF& shift);

    void applyTo(QMatrix4x4* matrix) const override;

private:
    QPointF m_shift;
};
