/*
 * Turns a list of points into vertices and draws them with OpenGL between beginCustomDraw and
 * endCustomDraw. Setting points picks triangles or the bare outline, then derives texture
 * coordinates and the bounding box from the result, so these stay in step with the vertices.
 * Drawing only reads that stored data and takes the textured path when every vertex has a texture
 * coordinate.
 */
#include "FilledPolygonNode.h"

#include <algorithm>

using namespace cocos2d;

FilledPolygonNode* FilledPolygonNode::create(const std::vector<CCPoint>& points, CCTexture2D* texture,
                                             const ccColor4F& color, bool fill, bool close) {
    auto* node = new FilledPolygonNode();
    node->init();
    node->m_color = color;
    node->m_fill = fill;
    node->m_close = close;
    // Fill and texture go in before the points, because setPoints reads both to choose between
    // triangles and the plain outline.
    node->setTexture(texture);
    node->setPoints(points);
    node->autorelease();
    return node;
}

FilledPolygonNode::~FilledPolygonNode() {
    CC_SAFE_RELEASE_NULL(m_texture);
}

namespace {

// Twice the signed area of triangle a, b, c, positive when it runs counterclockwise with y up:
// (0,0), (1,0), (0,1) gives 1.
double cross(const CCPoint& a, const CCPoint& b, const CCPoint& c) {
    return double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x);
}

// Expects a counterclockwise triangle. A point exactly on an edge counts as inside, so it also
// blocks an ear.
bool insideOrOn(const CCPoint& p, const CCPoint& a, const CCPoint& b, const CCPoint& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

} // namespace

std::vector<CCPoint> FilledPolygonNode::triangulate(const std::vector<CCPoint>& points) {
    std::vector<CCPoint> triangles;
    const size_t n = points.size();
    if (n < 3)
        return triangles;
    // The sum is twice the signed area, and its sign gives the winding: the square (0,0), (2,0),
    // (2,2), (0,2) yields 8, so it is counterclockwise.
    double area = 0;
    for (size_t p = n - 1, q = 0; q < n; p = q++)
        area += double(points[p].x) * points[q].y - double(points[q].x) * points[p].y;
    std::vector<size_t> remaining(n);
    // Clockwise input is walked backwards (four points become 3, 2, 1, 0), since the ear tests
    // below need counterclockwise order.
    for (size_t i = 0; i < n; ++i)
        remaining[i] = area > 0 ? i : n - 1 - i;
    size_t misses = 0;
    size_t corner = 0;
    // Ends after two full rounds without an ear, so a self-crossing or degenerate outline cannot
    // loop forever. With four points left that is eight misses in a row.
    while (remaining.size() > 2 && misses < 2 * remaining.size()) {
        const size_t count = remaining.size();
        corner %= count;
        const CCPoint& a = points[remaining[(corner + count - 1) % count]];
        const CCPoint& b = points[remaining[corner]];
        const CCPoint& c = points[remaining[(corner + 1) % count]];
        // Rejects reflex corners (negative) and corners on a straight line (zero), which would
        // give a triangle outside the polygon or without area.
        bool ear = cross(a, b, c) >= 1e-10;
        for (size_t k = 0; ear && k < count; ++k) {
            // The triangle's own three corners lie on its edges and would otherwise reject every
            // ear.
            if (k == corner || k == (corner + count - 1) % count || k == (corner + 1) % count)
                continue;
            if (insideOrOn(points[remaining[k]], a, b, c))
                ear = false;
        }
        if (!ear) {
            ++misses;
            ++corner;
            continue;
        }
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
        // Cutting an ear removes its middle point, and corner then already refers to the point
        // that followed. The square above yields the points 3, 0, 1 and then 3, 1, 2, always two
        // triangles fewer than corners when the cut completes.
        remaining.erase(remaining.begin() + long(corner));
        misses = 0;
    }
    return triangles;
}

void FilledPolygonNode::setPoints(const std::vector<CCPoint>& points) {
    appearanceChanged();
    m_points = points;
    m_texCoords.clear();
    // A textured polygon is triangulated even without fill, because draw renders it as triangles.
    if (m_texture || m_fill)
        m_vertices = triangulate(points);
    else
        m_vertices = points;
    if (m_texture)
        computeTexCoords();
    m_bounds = CCRectZero;
    if (!m_vertices.empty()) {
        float x0 = m_vertices[0].x, y0 = m_vertices[0].y, x1 = x0, y1 = y0;
        for (const CCPoint& v : m_vertices) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        m_bounds = CCRect(x0, y0, x1 - x0, y1 - y0);
    }
}

void FilledPolygonNode::setTexture(CCTexture2D* textureOrNull) {
    if (textureOrNull == m_texture)
        return;
    if (!textureOrNull) {
        appearanceChanged();
        CC_SAFE_RELEASE_NULL(m_texture);
        return;
    }
    appearanceChanged();
    // The node holds its own reference for as long as it uses the texture; the destructor or the
    // next change of texture gives it back.
    textureOrNull->retain();
    CC_SAFE_RELEASE_NULL(m_texture);
    m_texture = textureOrNull;
    // Repeat is needed because coordinates leave the range 0 to 1 as soon as the polygon outgrows
    // the texture. These parameters belong to the texture itself, so other users of the same
    // texture get them too.
    m_texture->setTexParameters(GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT);
    computeTexCoords();
}

void FilledPolygonNode::computeTexCoords() {
    m_texCoords.clear();
    // A texture of zero width would divide by zero; leaving the list empty sends draw down the
    // untextured path.
    if (!m_texture || m_texture->getPixelsWide() == 0)
        return;
    // The texture's top-left corner sits on the node's origin and repeats from there: u along its
    // width, v along its height (y grows upwards here, rows downwards in the texture).
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const float width = float(m_texture->getPixelsWide());
    const float height = float(std::max(1u, m_texture->getPixelsHigh()));
    // At scale 1 with a 64 by 32 texture, the vertex (32, -8) gets u 0.5 and v 1.25, which repeats
    // as 0.25, a quarter of the way down the image.
    for (const CCPoint& v : m_vertices)
        m_texCoords.push_back(ccp(v.x * scale / width, 1 - v.y * scale / height));
}

void FilledPolygonNode::draw() {
    if (m_vertices.empty())
        return;
    // Lines of one pixel reach half a pixel past the points: the region's spare pixel takes them.
    beginCustomDraw(m_bounds);
    // The size check keeps OpenGL from reading past the end of the coordinate array.
    if (m_texture && m_texCoords.size() == m_vertices.size()) {
        // Textures hold premultiplied colours: premultiply the tint and blend as the kit's sprites do.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(m_color.r * m_color.a, m_color.g * m_color.a, m_color.b * m_color.a, m_color.a);
        // With the colour array off, the single colour set above applies to all vertices.
        glDisableClientState(GL_COLOR_ARRAY);
        glBindTexture(GL_TEXTURE_2D, m_texture->getName());
        glVertexPointer(2, GL_FLOAT, 0, m_vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 0, m_texCoords.data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_vertices.size()));
        glEnableClientState(GL_COLOR_ARRAY);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(m_color.r, m_color.g, m_color.b, m_color.a);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, m_vertices.data());
        // For four outline points the loop draws four segments and the strip three, leaving the
        // last point unconnected to the first.
        const GLenum mode = m_fill ? GL_TRIANGLES : (m_close ? GL_LINE_LOOP : GL_LINE_STRIP);
        glDrawArrays(mode, 0, GLsizei(m_vertices.size()));
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
    }
    glColor4f(1, 1, 1, 1);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    endCustomDraw();
}
