#include "CCQuadBatch.h"

#include "CCEGLView.h"
#include "CCImageAtlas.h"

namespace cocos2d {

namespace {
// Quads per draw call: 16-bit indices address at most 65536 vertices.
const size_t kQuadsPerCall = 16384;
} // namespace

unsigned CCQuadBatch::s_drawCalls = 0;

CCQuadBatch& CCQuadBatch::shared() {
    static CCQuadBatch batch;
    return batch;
}

CCQuadBatch::CCQuadBatch() {
    m_quads.reserve(kQuadsPerCall);
    m_indices.reserve(kQuadsPerCall * 6);
    for (size_t i = 0; i < kQuadsPerCall; ++i) {
        const GLushort b = static_cast<GLushort>(i * 4);
        // Two triangles per quad in strip corner order bl, br, tl, tr.
        const GLushort quad[6] = {b,
                                  static_cast<GLushort>(b + 1),
                                  static_cast<GLushort>(b + 2),
                                  static_cast<GLushort>(b + 3),
                                  static_cast<GLushort>(b + 2),
                                  static_cast<GLushort>(b + 1)};
        m_indices.insert(m_indices.end(), quad, quad + 6);
    }
}

void CCQuadBatch::switchTo(GLuint texture, const ccBlendFunc& blend, bool opaqueRun) {
    flush();
    m_texture = texture;
    m_blend = blend;
    m_opaqueRun = opaqueRun;
}

void CCQuadBatch::flush() {
    if (m_quads.empty()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Without blending a software rasteriser neither reads the target nor mixes: the same pixels for
    // the pair that replaces it, at less cost.
    // The default pair is set for them all the same, as any kit draw leaves one behind.
    const bool opaque = m_blend == kCCBlendFuncOpaque;
    if (opaque) {
        glDisable(GL_BLEND);
        glBlendFunc(kCCBlendFuncPremultiplied.src, kCCBlendFuncPremultiplied.dst);
    } else {
        glBlendFunc(m_blend.src, m_blend.dst);
    }
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    const ccV3F_C4B_T2F* base = &m_quads.front().bl;
    glVertexPointer(3, GL_FLOAT, stride, &base->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &base->color);
    glTexCoordPointer(2, GL_FLOAT, stride, &base->u);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_quads.size() * 6), GL_UNSIGNED_SHORT,
                   m_indices.data());
    if (opaque) {
        glEnable(GL_BLEND);
    }
    ++s_drawCalls;
    m_quads.clear();
}

void CCQuadBatch::transformQuad(const ccV3F_C4B_T2F_Quad& quad, const CCAffineTransform& t, float z,
                                ccV3F_C4B_T2F_Quad& out) {
    out = quad;
    for (ccV3F_C4B_T2F* v : {&out.bl, &out.br, &out.tl, &out.tr}) {
        const float x = v->x, y = v->y;
        v->x = t.a * x + t.c * y + t.tx;
        v->y = t.b * x + t.d * y + t.ty;
        v->z = z;
    }
}

GLuint CCQuadBatch::whiteTexture(float* texCoord) {
    if (!m_quads.empty() && CCImageAtlas::shared().isPage(m_texture)) {
        *texCoord = CCImageAtlas::whiteTexCoord();
        return m_texture;
    }
    *texCoord = 0.5f;
    const unsigned context = CCEGLView::sharedOpenGLView().contextGeneration();
    if (m_whiteTexture && m_whiteTextureContext == context) {
        return m_whiteTexture;
    }
    // 2 x 2 white texels: with linear filtering the centre samples white whatever the wrap mode.
    static const GLubyte white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255};
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    m_whiteTextureContext = context;
    return m_whiteTexture;
}

} // namespace cocos2d
