// A rectangle of one colour covering the content size (points). The colour is straight (not
// premultiplied) and drawn with (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); alpha = opacity. It is drawn
// as a quad on white texels (CCQuadBatch::whiteTexture: those of the atlas page being drawn, else
// the kit's white texture), so that rectangles batch with each other and with the sprites around
// them; with that default blend the colour is premultiplied instead and drawn with (GL_ONE,
// GL_ONE_MINUS_SRC_ALPHA), which gives the same picture and batches with sprites.
#pragma once

#include "CCLayer.h"

namespace cocos2d {

class CCLayerColor : public CCLayer {
public:
    static CCLayerColor* layerWithColorWidthHeight(const ccColor4B& color, GLfloat width, GLfloat height);
    static CCLayerColor* layerWithColor(const ccColor4B& color); // window-sized
    virtual bool initWithColorWidthHeight(const ccColor4B& color, GLfloat width, GLfloat height);

    void setColor(const ccColor3B& color);
    const ccColor3B& getColor() const { return m_color; }
    void setOpacity(GLubyte opacity);
    GLubyte getOpacity() const { return m_opacity; }
    void setBlendFunc(const ccBlendFunc& blend) {
        m_blend = blend;
        updateVertices();
    }
    ccBlendFunc getBlendFunc() const { return m_blend; }
    void setContentSize(const CCSize& size) override;
    void draw() override;

private:
    void updateVertices();
    ccColor3B m_color = {0, 0, 0};
    GLubyte m_opacity = 255;
    ccBlendFunc m_blend = kCCBlendFuncStraight;
    ccV3F_C4B_T2F_Quad m_quad = {};      // in the layer's own space
    ccV3F_C4B_T2F_Quad m_drawnQuad = {}; // in the space of the outermost visit
    bool m_quadDirty = true;
};

} // namespace cocos2d
