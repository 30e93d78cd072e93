/*
 * Draws a rectangle of one colour, as large as the node's content size. Changes of colour, opacity
 * or size all go through updateVertices(), which rebuilds the quad in node space and marks it
 * dirty. draw() turns that quad into a world-space one only when the quad or the world transform
 * changed, then hands it to the shared batch.
 */
#include "CCLayerColor.h"

#include "CCDirector.h"
#include "CCQuadBatch.h"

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
    // Stored before setContentSize(), whose updateVertices() bakes both into the corners.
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
    ccColor4B c = ccc4(m_color.r, m_color.g, m_color.b, m_opacity);
    // Adding 127 before the division rounds to the nearest value: channel 200 at opacity 128 gives
    // (25600 + 127) / 255 = 100.
    if (m_blend == kCCBlendFuncStraight) {
        // Premultiplied here, rounded, instead of by the blend stage.
        c.r = static_cast<GLubyte>((c.r * m_opacity + 127) / 255);
        c.g = static_cast<GLubyte>((c.g * m_opacity + 127) / 255);
        c.b = static_cast<GLubyte>((c.b * m_opacity + 127) / 255);
    }
    m_quad.bl = ccV3F_C4B_T2F{0, 0, 0, c, 0, 0};
    m_quad.br = ccV3F_C4B_T2F{w, 0, 0, c, 0, 0};
    m_quad.tl = ccV3F_C4B_T2F{0, h, 0, c, 0, 0};
    m_quad.tr = ccV3F_C4B_T2F{w, h, 0, c, 0, 0};
    m_quadDirty = true;
    appearanceChanged();
}

void CCLayerColor::draw() {
    if (m_quadDirty || worldTransformChanged()) {
        m_quadDirty = false;
        CCQuadBatch::transformQuad(m_quad, getWorldTransformOfVisit(), getWorldZOfVisit(), m_drawnQuad);
    }
    // Pairs with the multiplication in updateVertices(): the colours already carry the opacity, so
    // blending them as straight alpha would apply it twice.
    const ccBlendFunc blend = m_blend == kCCBlendFuncStraight ? kCCBlendFuncPremultiplied : m_blend;
    CCQuadBatch& batch = CCQuadBatch::shared();
    float t = 0;
    const GLuint texture = batch.whiteTexture(&t);
    // All four corners share one texture coordinate, so the colour comes from the vertices alone.
    for (ccV3F_C4B_T2F* v : {&m_drawnQuad.bl, &m_drawnQuad.br, &m_drawnQuad.tl, &m_drawnQuad.tr}) {
        v->u = v->v = t;
    }
    batch.add(m_drawnQuad, texture, blend, m_opacity == 255); // white texels: alpha is the opacity
}

} // namespace cocos2d
