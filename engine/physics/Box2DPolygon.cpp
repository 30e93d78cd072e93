/*
 * Turns a list of QML points into a Box2D polygon shape, refusing a wrong count or a flat outline.
 * The shape is a member that createShape() refills, so the returned pointer is valid only while
 * this fixture lives.
 */
#include "Box2DPolygon.h"

#include "Box2DUnits.h"

#include <QtDebug>
#include <box2d/b2_settings.h>

Box2DPolygon::Box2DPolygon(QQuickItem* parent) : Box2DFixture(parent) {}

void Box2DPolygon::setVertices(const QVariantList& vertices) {
    if (vertices == m_vertices)
        return;
    m_vertices = vertices;
    emit verticesChanged();
}

const b2Shape* Box2DPolygon::createShape() {
    const int count = int(m_vertices.size());
    // The upper bound also keeps the loop below inside points[].
    if (count < 3 || count > b2_maxPolygonVertices) {
        qWarning() << "Polygon: Invalid number of vertices:" << count;
        return nullptr;
    }
    b2Vec2 points[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
        const QPointF v = m_vertices.at(i).toPointF();
        points[i] = Box2DUnits::toMeters(x() + v.x(), y() + v.y());
    }
    // Box2D builds the convex hull; points that enclose no area would give it nothing to build.
    float twiceArea = 0;
    // Sums a triangle fan from points[0]; winding only decides the sign. A right triangle with
    // 64-pixel legs has 2 m legs and gives 4.
    for (int i = 0; i < count; ++i)
        twiceArea += b2Cross(points[i] - points[0], points[(i + 1) % count] - points[0]);
    if (std::abs(twiceArea) < 2 * b2_linearSlop * b2_linearSlop) {
        qWarning("Polygon: WARNING: the vertices enclose no area; no shape is made");
        return nullptr;
    }
    m_shape.Set(points, count);
    return &m_shape;
}
