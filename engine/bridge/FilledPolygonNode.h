#pragma once

#include <cocos2d.h>

#include <vector>

// A kit node drawing one polygon in the node's own space (points, y up): filled (ear-clipped into
// triangles), as an outline (closed or open), or filled with a texture repeated across it from the
// node's origin (one texture pixel per point). The colour is straight (not premultiplied); untextured
// shapes are drawn with (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), textured ones tint the premultiplied
// texture. The texture is retained. Restores the kit's default GL state (blend function included)
// after drawing. It tells the kit where it draws (the box of its points), so that its changes redraw
// only about it.
class FilledPolygonNode : public cocos2d::CCNode {
public:
    // Autoreleased; the parent that adds it retains it.
    static FilledPolygonNode* create(const std::vector<cocos2d::CCPoint>& points,
                                     cocos2d::CCTexture2D* texture, const cocos2d::ccColor4F& color,
                                     bool fill, bool close);
    ~FilledPolygonNode() override;

    void setPoints(const std::vector<cocos2d::CCPoint>& points);
    void setTexture(cocos2d::CCTexture2D* textureOrNull);
    void setColor(const cocos2d::ccColor4F& color) {
        m_color = color;
        appearanceChanged();
    }
    void setFill(bool fill) {
        m_fill = fill;
        appearanceChanged();
    }
    void setClose(bool close) {
        m_close = close;
        appearanceChanged();
    }
    const std::vector<cocos2d::CCPoint>& vertices() const { return m_vertices; }
    const std::vector<cocos2d::CCPoint>& texCoords() const { return m_texCoords; }

    // Ear clipping: triangles of a simple polygon as a list of points, three per triangle; keeps the
    // triangles found when a polygon cannot be cut completely.
    static std::vector<cocos2d::CCPoint> triangulate(const std::vector<cocos2d::CCPoint>& points);

    void draw() override;

private:
    void computeTexCoords();

    std::vector<cocos2d::CCPoint> m_points;   // as given
    std::vector<cocos2d::CCPoint> m_vertices; // what is drawn
    std::vector<cocos2d::CCPoint> m_texCoords;
    cocos2d::CCRect m_bounds; // of m_vertices
    cocos2d::CCTexture2D* m_texture = nullptr;
    cocos2d::ccColor4F m_color = {1, 1, 1, 1};
    bool m_fill = false;
    bool m_close = true;
};
