// A textured quad. The content size is the (untrimmed) frame size in points; the texture rect is in
// texture pixels with the origin at the texture's top-left corner. Colour and opacity tint the quad;
// with premultiplied textures opacity scales r, g, b and a. Default blend (GL_ONE,
// GL_ONE_MINUS_SRC_ALPHA); every draw sets its own blend function and texture.
#pragma once

#include "CCNode.h"

namespace cocos2d {

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;

class CCSprite : public CCNode {
public:
    CCSprite();
    ~CCSprite() override;
    static CCSprite* spriteWithFile(const char* path); // autoreleased; null when the image cannot be loaded
    static CCSprite* spriteWithFile(const char* path, const CCRect& rect);
    static CCSprite* spriteWithTexture(CCTexture2D* texture);
    static CCSprite* spriteWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSprite* spriteWithSpriteFrame(CCSpriteFrame* frame);

    bool init() override; // no texture
    // Re-initialising keeps the flips; colour, opacity and blend start afresh; rect = the whole texture.
    bool initWithFile(const char* path);
    bool initWithFile(const char* path, const CCRect& rect);
    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    bool initWithSpriteFrame(CCSpriteFrame* frame);

    void setOpacity(GLubyte opacity);
    GLubyte getOpacity() const { return m_opacity; }
    void setColor(const ccColor3B& color);
    const ccColor3B& getColor() const { return m_color; }
    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setBlendFunc(const ccBlendFunc& blend) {
        m_blend = blend;
        quadChanged();
    }
    ccBlendFunc getBlendFunc() const { return m_blend; }
    // What draw() hands to CCQuadBatch: kCCBlendFuncOpaque (no blending) for an opaque texture shown
    // untinted at full opacity with one of the two usual pairs, else the blend function.
    ccBlendFunc drawnBlendFunc() const;
    CCTexture2D* getTexture() const { return m_texture; } // retained by the sprite
    virtual void setTexture(CCTexture2D* texture);

    // Rect in texture pixels; the content size becomes the rect size.
    void setTextureRect(const CCRect& rect);
    void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    const CCRect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Trim offset of the shown region (pixels, y up) from the centre of the untrimmed frame.
    const CCPoint& getOffsetPosition() const { return m_unflippedOffset; }

    void setDisplayFrame(CCSpriteFrame* frame);
    bool isFrameDisplayed(CCSpriteFrame* frame) const;
    CCSpriteFrame* displayedFrame() const; // autoreleased copy of what is shown

    // Batch drawing (set by CCSpriteBatchNode): while batched the sprite's own draw does nothing.
    void useBatchNode(CCSpriteBatchNode* batchNode) { m_batchNode = batchNode; }
    CCSpriteBatchNode* getBatchNode() const { return m_batchNode; }
    // The quad in the sprite's own space (y up), vertex z 0, with texture coordinates in the GL
    // texture the picture is sampled from (CCTexture2D::getSampleName).
    const ccV3F_C4B_T2F_Quad& getQuad();

    // Hands the quad to CCQuadBatch (as opaque when the texture is opaque and the opacity full); its
    // corners are transformed again only when the quad or the sprite's world transform changed since
    // the last draw.
    void draw() override;

protected:
    void updateQuadVertices();
    void updateQuadTexCoords();
    void updateQuadColor();
    void quadChanged() {
        m_quadDirty = true;
        if (m_batchNode) {
            ccMarkFrameDirty(); // drawn by the batch node, which does not say where each sprite lies
        } else {
            appearanceChanged();
        }
    }

    CCTexture2D* m_texture = nullptr;
    CCSpriteBatchNode* m_batchNode = nullptr; // not retained: the batch node clears it when it lets go
    CCRect m_rect;
    bool m_rectRotated = false;
    CCPoint m_unflippedOffset;
    ccColor3B m_color = ccWHITE;
    GLubyte m_opacity = 255;
    bool m_flipX = false, m_flipY = false;
    ccBlendFunc m_blend = kCCBlendFuncPremultiplied;
    ccV3F_C4B_T2F_Quad m_quad = {};
    ccV3F_C4B_T2F_Quad m_drawnQuad = {}; // m_quad in the space of the outermost visit
    bool m_quadDirty = true;
    GLuint m_sampledName = 0; // the GL texture the texture coordinates were computed for
};

} // namespace cocos2d
