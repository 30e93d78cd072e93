// An offscreen target: a framebuffer object with an RGBA texture and a packed 24-bit depth / 8-bit
// stencil buffer, sized in pixels. Between begin() and end() everything drawn lands in it, under a
// projection of its own size.
#pragma once

#include "CCFrameDamage.h"
#include "CCNode.h"

namespace cocos2d {

class CCTexture2D;

class CCRenderTexture : public CCNode {
public:
    // Null plus one log line when no framebuffer can be made (no context, no extension, bad size).
    static CCRenderTexture* renderTextureWithWidthAndHeight(int widthPixels, int heightPixels);
    bool initWithWidthAndHeight(int widthPixels, int heightPixels);
    ~CCRenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a); // colour 0..1; depth and stencil cleared too
    void end(bool restoreViewport = true);
    void clear(float r, float g, float b, float a);

    // Reads the region (x, y from the bottom-left, pixels; clipped to the texture) as RGBA bytes, TOP ROW
    // FIRST. Fills bufferOrNull (w*h*4 bytes) or returns a new[] buffer the caller delete[]s; null when
    // the region is empty.
    unsigned char* getBuffer(unsigned char* bufferOrNull, int x, int y, int w, int h);
    CCTexture2D* getTexture() const { return m_texture; }

private:
    void deleteBuffers();
    CCTexture2D* m_texture = nullptr;
    GLuint m_fbo = 0;
    GLuint m_depthStencil = 0;
    GLint m_oldFbo = 0;
    GLboolean m_oldScissor = GL_FALSE;
    GLint m_oldViewport[4] = {};
    CCFrameDamage::Box m_oldClip;
    unsigned m_generation = 0;
    int m_width = 0, m_height = 0;
    bool m_active = false;
};

} // namespace cocos2d
