#pragma once

#include "Box2DFixture.h"

#include <QVariantList>
#include <box2d/b2_polygon_shape.h>

// A convex polygon fixture (QML "Polygon") with 3 to 8 vertices (pixels, relative to the fixture
// item's position), counter-clockwise on screen. Other counts, and vertices that enclose no area, give
// no shape: no fixture at creation, and the old shape is kept at a later change.
class Box2DPolygon : public Box2DFixture {
    Q_OBJECT
    Q_PROPERTY(QVariantList vertices READ vertices WRITE setVertices NOTIFY verticesChanged)
public:
    explicit Box2DPolygon(QQuickItem* parent = nullptr);

    QVariantList vertices() const { return m_vertices; }
    // Stores the list; a live fixture takes the new vertices at its next geometry change.
    void setVertices(const QVariantList& vertices);

signals:
    void verticesChanged();

protected:
    const b2Shape* createShape() override;

private:
    QVariantList m_vertices;
    b2PolygonShape m_shape;
};
