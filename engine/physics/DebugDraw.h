#pragma once

#include <box2d/b2_draw.h>

class QPainter;

// Box2D's debug drawing onto a QPainter, for one paint of a DebugDraw item: Box2D points (metres,
// y up) become item pixels (x * 32, -y * 32), colours become opaque. Outlines are not filled and
// solid shapes are not outlined. Does not own the painter.
class DebugDraw : public b2Draw {
public:
    explicit DebugDraw(QPainter* painter);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

    // Shapes, joints, bounding boxes, broad-phase pairs and centres of mass.
    static constexpr uint32 kDrawFlags = 31;

private:
    void polygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color, bool solid);
    void circle(const b2Vec2& center, float radius, const b2Color& color, bool solid);

    QPainter* m_painter;
};
