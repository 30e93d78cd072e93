// An untextured rectangle of one colour covering the content size (points). The colour is straight
// (not premultiplied) and drawn with (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); alpha = opacity.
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
    void setBlendFunc(const ccBlendFunc& blend) { m_blend = blend; }
    ccBlendFunc getBlendFunc() const { return m_blend; }
    void setContentSize(const CCSize& size) override;
    void draw() override;

private:
    void updateVertices();
    ccColor3B m_color = {0, 0, 0};
    GLubyte m_opacity = 255;
    ccBlendFunc m_blend = kCCBlendFuncStraight;
    GLfloat m_vertices[8] = {};
    ccColor4B m_colors[4] = {};
};

} // namespace cocos2d
