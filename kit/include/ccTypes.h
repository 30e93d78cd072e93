// Value types shared by the whole kit: time, colours, blend pairs, texture parameters, pixel formats and
// text alignment. Colours are 8-bit per channel unless the name ends in F (floats 0..1).
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace cocos2d {

typedef float ccTime; // seconds

struct ccColor3B {
    GLubyte r, g, b;
};
struct ccColor4B {
    GLubyte r, g, b, a;
};
struct ccColor4F {
    GLfloat r, g, b, a;
};

inline ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) {
    return ccColor3B{r, g, b};
}
inline ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    return ccColor4B{r, g, b, a};
}
inline ccColor4F ccc4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    return ccColor4F{r, g, b, a};
}
inline bool operator==(const ccColor3B& l, const ccColor3B& r) {
    return l.r == r.r && l.g == r.g && l.b == r.b;
}
inline bool operator!=(const ccColor3B& l, const ccColor3B& r) {
    return !(l == r);
}

static const ccColor3B ccWHITE = {255, 255, 255};
static const ccColor3B ccBLACK = {0, 0, 0};

// Source and destination factors for glBlendFunc.
struct ccBlendFunc {
    GLenum src, dst;
};
inline bool operator==(const ccBlendFunc& l, const ccBlendFunc& r) {
    return l.src == r.src && l.dst == r.dst;
}

// Blend pair for premultiplied-alpha content (sprites, labels, render textures).
static const ccBlendFunc kCCBlendFuncPremultiplied = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
// Blend pair for straight-alpha content (coloured layers, polygons).
static const ccBlendFunc kCCBlendFuncStraight = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// The pair that replaces the target: CCQuadBatch draws it with blending off (opaque pictures).
static const ccBlendFunc kCCBlendFuncOpaque = {GL_ONE, GL_ZERO};

// Arguments of CCTexture2D::setTexParameters.
struct ccTexParams {
    GLint minFilter, magFilter, wrapS, wrapT;
};

enum CCTextAlignment { CCTextAlignmentLeft, CCTextAlignmentCenter, CCTextAlignmentRight };

// Texture storage formats; the numbers are part of the engine's file formats and must not change.
enum CCTexture2DPixelFormat {
    kCCTexture2DPixelFormat_Automatic = 0,
    kCCTexture2DPixelFormat_RGBA8888 = 1,
    kCCTexture2DPixelFormat_RGB888 = 2,
    kCCTexture2DPixelFormat_RGB565 = 3,
    kCCTexture2DPixelFormat_A8 = 4,
    kCCTexture2DPixelFormat_I8 = 5,
    kCCTexture2DPixelFormat_AI88 = 6,
    kCCTexture2DPixelFormat_RGBA4444 = 7,
    kCCTexture2DPixelFormat_RGB5A1 = 8,
    kCCTexture2DPixelFormat_PVRTC4 = 9,
    kCCTexture2DPixelFormat_PVRTC2 = 10,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888
};

// One corner of a textured, coloured quad as the kit submits it to GL (interleaved arrays).
struct ccV3F_C4B_T2F {
    GLfloat x, y, z;
    ccColor4B color;
    GLfloat u, v;
};

// Four corners in triangle-strip order: bottom-left, bottom-right, top-left, top-right.
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F bl, br, tl, tr;
};

// Set by everything that changes what the next frame shows (a node's geometry, colour, texture or
// place in the tree, a window event); the director draws and presents a frame only while it is set,
// and clears it before drawing. Starts set, so that the first frame is drawn.
inline bool& ccFrameDirtyFlag() {
    static bool dirty = true;
    return dirty;
}
// Set with the dirty flag by changes that cannot say where on screen they are (see CCFrameDamage):
// the next frame is drawn whole. Starts set, for the first frame.
inline bool& ccFrameDamageUnboundedFlag() {
    static bool unbounded = true;
    return unbounded;
}
inline void ccMarkFrameDirty() {
    ccFrameDirtyFlag() = true;
    ccFrameDamageUnboundedFlag() = true;
}

} // namespace cocos2d
