#pragma once

#include <GLES/gl.h>
#include <box2d/b2_draw.h>
#include <vector>

// Box2D's debug drawing collected as OpenGL ES 1.1 geometry: outlines and segments become lines, solid
// shapes become triangles. Box2D points (metres, y up) become kit points (x * 32, y * 32, y up) in the
// space of the node that draws them. Colours are premultiplied by alpha. The buffers keep their
// capacity between frames, so a warmed-up adapter collects without allocating.
class GLDebugDraw : public b2Draw {
public:
    GLDebugDraw();

    // Drops the collected geometry and sets the alpha (0 to 1) of what follows.
    void begin(float alpha);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

    // Adds a filled rectangle in kit points (used for the translucent background).
    void fillRect(float x, float y, float width, float height, const b2Color& color, float alpha);

    // Draws the collected triangles, then the lines, with untextured arrays; restores the kit's
    // default GL state (texturing, texture-coordinate array, premultiplied blending) afterwards.
    void flush();

    size_t lineVertexCount() const { return m_lineVertices.size() / 2; }
    size_t triangleVertexCount() const { return m_triangleVertices.size() / 2; }

    static constexpr int kCircleSegments = 16;

private:
    void line(float x1, float y1, float x2, float y2, const b2Color& color);
    void triangle(const float* xy, const b2Color& color, float alpha);
    static void pushColor(std::vector<GLubyte>& colors, const b2Color& color, float alpha);

    float m_alpha = 1;
    std::vector<GLfloat> m_lineVertices;
    std::vector<GLubyte> m_lineColors;
    std::vector<GLfloat> m_triangleVertices;
    std::vector<GLubyte> m_triangleColors;
};
