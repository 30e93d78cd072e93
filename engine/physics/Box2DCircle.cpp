/*
 * Supplies a circle shape from the item's position and pixel radius, and keeps the stored radius
 * in step with the live fixture.
 */
#include "Box2DCircle.h"

#include "Box2DUnits.h"

#include <QtDebug>

Box2DCircle::Box2DCircle(QQuickItem* parent) : Box2DFixture(parent) {}

void Box2DCircle::setRadius(float radius) {
    // Written as a negation so that NaN is refused too.
    if (!(radius >= 0)) {
        qWarning("Circle: WARNING: the radius must not be negative; %g is ignored", double(radius));
        return;
    }
    if (m_radius == radius)
        return;
    const float old = m_radius;
    m_radius = radius;
    if (box2DFixture() && !rebuildFixture())
        m_radius = old; // the world steps: keep the old radius with the old shape
    if (m_radius != old)
        emit radiusChanged();
}

const b2Shape* Box2DCircle::createShape() {
    m_shape.m_radius = Box2DUnits::toMeters(double(m_radius));
    // With x 10 and radius 16 the centre lies at 26 pixels.
    m_shape.m_p = Box2DUnits::toMeters(x() + m_radius, y() + m_radius);
    return &m_shape;
}
