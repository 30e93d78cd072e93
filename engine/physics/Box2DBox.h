#pragma once

#include "Box2DFixture.h"

#include <box2d/b2_polygon_shape.h>

// A rectangular fixture (QML "Box"): the item's rectangle (x, y, width, height in pixels, relative to
// the body). A zero width or height counts as 32 pixels (one metre) when the fixture is created;
// a later geometry change to a zero size is ignored.
class Box2DBox : public Box2DFixture {
    Q_OBJECT
public:
    explicit Box2DBox(QQuickItem* parent = nullptr);

protected:
    const b2Shape* createShape() override;
    void onGeometryChanged() override;

private:
    b2PolygonShape m_shape;
};
