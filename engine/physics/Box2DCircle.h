#pragma once

#include "Box2DFixture.h"

#include <box2d/b2_circle_shape.h>

// A circular fixture (QML "Circle"). The item's position (pixels, relative to the body) is the
// top-left corner of the circle's bounding square, as for Box: the centre is (x + radius, y + radius).
class Box2DCircle : public Box2DFixture {
    Q_OBJECT
    Q_PROPERTY(float radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit Box2DCircle(QQuickItem* parent = nullptr);

    float radius() const { return m_radius; } // pixels
    void setRadius(float radius);

signals:
    void radiusChanged();

protected:
    const b2Shape* createShape() override;

private:
    float m_radius = 0;
    b2CircleShape m_shape;
};
