/*
 * Collects Box2D's debug shapes into vertex and colour arrays and submits them to OpenGL ES in at
 * most two draw calls. A frame runs begin, then the draw callbacks and fillRect, then flush; flush
 * leaves the arrays filled, so begin has to come first each time. The line and triangle helpers do
 * all the appending and keep the arrays in step, with two floats and four colour bytes for each
 * vertex.
 */
#include "GLDebugDraw.h"

#include "Box2DUnits.h"
#include "DebugDraw.h"

#include <cmath>

namespace {

constexpr float kScale = Box2DUnits::pixelsPerMeter;

} // namespace

GLDebugDraw::GLDebugDraw() {
    SetFlags(DebugDraw::kDrawFlags);
    // 4096 floats are 2048 vertices, which need 2048 * 4 = 8192 colour bytes; larger scenes make
    // the vectors grow.
    m_lineVertices.reserve(4096);
    m_lineColors.reserve(8192);
    m_triangleVertices.reserve(4096);
    m_triangleColors.reserve(8192);
}

void GLDebugDraw::begin(float alpha) {
    m_alpha = alpha;
    m_lineVertices.clear();
    m_lineColors.clear();
    m_triangleVertices.clear();
    m_triangleColors.clear();
}

void GLDebugDraw::pushColor(std::vector<GLubyte>& colors, const b2Color& color, float alpha) {
    // Clamping keeps the products within a byte, and adding 0.5 rounds because the cast truncates.
    // Red 1.0 at alpha 0.5 gives 127.5 + 0.5 = 128, and the alpha byte is 128 too, so no channel
    // exceeds alpha.
    const float a = b2Clamp(alpha, 0.0f, 1.0f);
    colors.push_back(GLubyte(b2Clamp(color.r, 0.0f, 1.0f) * a * 255.0f + 0.5f));
    colors.push_back(GLubyte(b2Clamp(color.g, 0.0f, 1.0f) * a * 255.0f + 0.5f));
    colors.push_back(GLubyte(b2Clamp(color.b, 0.0f, 1.0f) * a * 255.0f + 0.5f));
    colors.push_back(GLubyte(a * 255.0f + 0.5f));
}

void GLDebugDraw::line(float x1, float y1, float x2, float y2, const b2Color& color) {
    m_lineVertices.insert(m_lineVertices.end(), {x1, y1, x2, y2});
    pushColor(m_lineColors, color, m_alpha);
    pushColor(m_lineColors, color, m_alpha);
}

void GLDebugDraw::triangle(const float* xy, const b2Color& color, float alpha) {
    m_triangleVertices.insert(m_triangleVertices.end(), xy, xy + 6);
    for (int i = 0; i < 3; ++i)
        pushColor(m_triangleColors, color, alpha);
}

void GLDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    for (int32 i = 0; i < vertexCount; ++i) {
        const b2Vec2& a = vertices[i];
        // The modulo closes the outline: with four vertices, i = 3 joins vertex 3 to vertex 0.
        const b2Vec2& b = vertices[(i + 1) % vertexCount];
        line(a.x * kScale, a.y * kScale, b.x * kScale, b.y * kScale, color);
    }
}

void GLDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    // Builds a fan around vertex 0, which fills the shape correctly because Box2D polygons are
    // convex. Four vertices give the triangles (0, 1, 2) and (0, 2, 3); fewer than three give
    // none.
    for (int32 i = 1; i + 1 < vertexCount; ++i) {
        const float xy[6] = {vertices[0].x * kScale, vertices[0].y * kScale,     vertices[i].x * kScale,
                             vertices[i].y * kScale, vertices[i + 1].x * kScale, vertices[i + 1].y * kScale};
        triangle(xy, color, m_alpha);
    }
}

void GLDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    // Sixteen segments make each step 22.5 degrees; the last one ends at the full turn and closes
    // the circle.
    const float step = 2.0f * Box2DUnits::pi / kCircleSegments;
    const float cx = center.x * kScale, cy = center.y * kScale, r = radius * kScale;
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a0 = step * float(i), a1 = step * float(i + 1);
        line(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1),
             color);
    }
}

void GLDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2&, const b2Color& color) {
    const float step = 2.0f * Box2DUnits::pi / kCircleSegments;
    const float cx = center.x * kScale, cy = center.y * kScale, r = radius * kScale;
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a0 = step * float(i), a1 = step * float(i + 1);
        // One wedge: the centre and two neighbouring rim points. A whole circle takes 16 wedges,
        // or 48 vertices.
        const float xy[6] = {cx,
                             cy,
                             cx + r * std::cos(a0),
                             cy + r * std::sin(a0),
                             cx + r * std::cos(a1),
                             cy + r * std::sin(a1)};
        triangle(xy, color, m_alpha);
    }
}

void GLDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    line(p1.x * kScale, p1.y * kScale, p2.x * kScale, p2.y * kScale, color);
}

void GLDebugDraw::DrawTransform(const b2Transform&) {}

void GLDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    // size is in kit points and is not scaled, so a size of 4 reaches 2 points to each side of the
    // centre.
    const float h = size / 2;
    const float x = p.x * kScale, y = p.y * kScale;
    const float a[6] = {x - h, y - h, x + h, y - h, x + h, y + h};
    const float b[6] = {x - h, y - h, x + h, y + h, x - h, y + h};
    triangle(a, color, m_alpha);
    triangle(b, color, m_alpha);
}

// Uses its own alpha, not the one given to begin. Triangles are drawn in the order they were
// added, so a background must be added before the solid shapes that lie on it.
void GLDebugDraw::fillRect(float x, float y, float width, float height, const b2Color& color, float alpha) {
    const float a[6] = {x, y, x + width, y, x + width, y + height};
    const float b[6] = {x, y, x + width, y + height, x, y + height};
    triangle(a, color, alpha);
    triangle(b, color, alpha);
}

void GLDebugDraw::flush() {
    if (m_triangleVertices.empty() && m_lineVertices.empty())
        return;
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    // The colours are already multiplied by alpha, so the source factor is GL_ONE; GL_SRC_ALPHA
    // would apply alpha twice.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!m_triangleVertices.empty()) {
        // These pointers refer to the vectors' own memory, so the vectors must not change before
        // glDrawArrays. The vertex and colour client arrays have to be enabled by the caller, with
        // no array buffer bound.
        glVertexPointer(2, GL_FLOAT, 0, m_triangleVertices.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_triangleColors.data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_triangleVertices.size() / 2));
    }
    if (!m_lineVertices.empty()) {
        glVertexPointer(2, GL_FLOAT, 0, m_lineVertices.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_lineColors.data());
        glDrawArrays(GL_LINES, 0, GLsizei(m_lineVertices.size() / 2));
    }
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}
