#include "CCLayerColor.h"

#include "CCDirector.h"

namespace cocos2d {

CCLayerColor* CCLayerColor::layerWithColorWidthHeight(const ccColor4B& color, GLfloat width, GLfloat height) {
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->initWithColorWidthHeight(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCLayerColor* CCLayerColor::layerWithColor(const ccColor4B& color) {
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    return layerWithColorWidthHeight(color, s.width, s.height);
}

bool CCLayerColor::initWithColorWidthHeight(const ccColor4B& color, GLfloat width, GLfloat height) {
    if (!CCLayer::init()) {
        return false;
    }
    m_color = ccc3(color.r, color.g, color.b);
    m_opacity = color.a;
    setContentSize(CCSize(width, height));
    return true;
}

void CCLayerColor::setColor(const ccColor3B& color) {
    m_color = color;
    updateVertices();
}

void CCLayerColor::setOpacity(GLubyte opacity) {
    m_opacity = opacity;
    updateVertices();
}

void CCLayerColor::setContentSize(const CCSize& size) {
    CCLayer::setContentSize(size);
    updateVertices();
}

void CCLayerColor::updateVertices() {
    const GLfloat w = m_contentSize.width, h = m_contentSize.height;
    const GLfloat v[8] = {0, 0, w, 0, 0, h, w, h};
    for (int i = 0; i < 8; ++i) {
        m_vertices[i] = v[i];
    }
    for (ccColor4B& c : m_colors) {
        c = ccc4(m_color.r, m_color.g, m_color.b, m_opacity);
    }
}

void CCLayerColor::draw() {
    // Untextured: leave the texture states of the default GL contract for the duration of this draw.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(m_blend.src, m_blend.dst);
    glVertexPointer(2, GL_FLOAT, 0, m_vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

} // namespace cocos2d
