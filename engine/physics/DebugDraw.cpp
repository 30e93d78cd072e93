/*
 * Paints Box2D's debug callbacks through a QPainter. The polygon and circle overrides only choose
 * outline or solid and hand over to two shared helpers, which convert the coordinates and draw.
 * The painter keeps its pen and brush between calls, so each shape sets what it needs before
 * drawing.
 */
#include "DebugDraw.h"

#include "Box2DUnits.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <box2d/b2_settings.h>

namespace {

QColor toQColor(const b2Color& c) {
    return QColor::fromRgbF(c.r, c.g, c.b, 1.0f);
}

} // namespace

DebugDraw::DebugDraw(QPainter* painter) : m_painter(painter) {
    // b2Draw starts with no flags set, and Box2D skips every category whose flag is missing.
    SetFlags(kDrawFlags);
}

void DebugDraw::polygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color, bool solid) {
    QPointF points[b2_maxPolygonVertices];
    // The stack array holds b2_maxPolygonVertices points, so vertices beyond that number are
    // dropped instead of written past its end.
    const int count = vertexCount < b2_maxPolygonVertices ? vertexCount : b2_maxPolygonVertices;
    for (int i = 0; i < count; ++i)
        points[i] = Box2DUnits::toPixels(vertices[i]);
    m_painter->setPen(solid ? QPen(Qt::NoPen) : QPen(toQColor(color)));
    m_painter->setBrush(solid ? QBrush(toQColor(color)) : QBrush(Qt::NoBrush));
    m_painter->drawPolygon(points, count);
}

void DebugDraw::circle(const b2Vec2& center, float radius, const b2Color& color, bool solid) {
    const double r = Box2DUnits::toPixels(radius);
    m_painter->setPen(solid ? QPen(Qt::NoPen) : QPen(toQColor(color)));
    m_painter->setBrush(solid ? QBrush(toQColor(color)) : QBrush(Qt::NoBrush));
    m_painter->drawEllipse(Box2DUnits::toPixels(center), r, r);
}

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    polygon(vertices, vertexCount, color, false);
}

void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    polygon(vertices, vertexCount, color, true);
}

void DebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    circle(center, radius, color, false);
}

void DebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2&, const b2Color& color) {
    circle(center, radius, color, true);
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    m_painter->setPen(QPen(toQColor(color)));
    m_painter->drawLine(Box2DUnits::toPixels(p1), Box2DUnits::toPixels(p2));
}

// b2Draw declares this pure virtual, so an override must exist; transforms are left out of the
// picture.
void DebugDraw::DrawTransform(const b2Transform&) {}

void DebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(toQColor(color));
    // size is a diameter already in pixels, so it is halved but not scaled: a size of 5 gives a
    // radius of 2.5.
    const double r = double(size) / 2;
    m_painter->drawEllipse(Box2DUnits::toPixels(p), r, r);
}
