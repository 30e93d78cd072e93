/*
 * Turns the item's pixel rectangle into a four-corner Box2D polygon in metres, for a new fixture
 * and again after each resize to a non-zero size.
 */
#include "Box2DBox.h"

#include "Box2DUnits.h"

#include <QtDebug>

Box2DBox::Box2DBox(QQuickItem* parent) : Box2DFixture(parent) {}

const b2Shape* Box2DBox::createShape() {
    double w = width();
    double h = height();
    if (w == 0 || h == 0) {
        qWarning("Box: WARNING: zero width or height (%g x %g); the zero side counts as 32 pixels", w, h);
        if (w == 0)
            w = Box2DUnits::pixelsPerMeter;
        if (h == 0)
            h = Box2DUnits::pixelsPerMeter;
    }
    const double px = x();
    const double py = y();
    // Down the left edge, then back up the right; a 64 x 32 pixel box becomes 2 x 1 metres.
    const b2Vec2 corners[4] = {Box2DUnits::toMeters(px, py), Box2DUnits::toMeters(px, py + h),
                               Box2DUnits::toMeters(px + w, py + h), Box2DUnits::toMeters(px + w, py)};
    // Set copies the corners, so the local array may go.
    m_shape.Set(corners, 4);
    return &m_shape;
}

void Box2DBox::onGeometryChanged() {
    if (width() == 0 || height() == 0) {
        qWarning("Box: WARNING: zero width or height (%g x %g); the box keeps its shape", width(), height());
        return;
    }
    rebuildFixture();
}
