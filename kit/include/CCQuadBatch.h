// The kit's one path for textured quads: consecutive quads that share a texture and a blend function
// are drawn with one draw call from one vertex array, in the order they were added, so batching never
// changes the picture. Quads arrive with their corners already in the space of the GL model-view
// matrix that was current when the tree's visit began (nodes do not change the GL matrix while they
// are visited, see CCNode::visit), colours premultiplied or straight as the blend function expects.
//
// Anything that draws with GL itself (engine nodes, the stencil of a clip node) calls flush() first,
// so that what was collected before is drawn before it; CCNode::beginCustomDraw() does that and sets
// the node's matrix. The outermost visit flushes when it ends.
//
// Quads with kCCBlendFuncOpaque are drawn with GL_BLEND off (and it is switched back on after them).
// A quad added as opaque (every fragment of it has alpha 1: opaque texels, a colour of full alpha)
// looks the same drawn without blending and with either of the two usual pairs, so such a quad joins
// a run of the same texture drawn with one of them, and a run of such quads only takes the pair of a
// quad that follows: opaque pictures and the rectangles between them share a draw call.
//
// Draw calls are counted for tests and benchmarks (CCDirector reports them per drawn frame).
// Single-threaded, like all of the kit; needs a current GL context while quads are added or flushed.
#pragma once

#include "CCFrameDamage.h"
#include "CCGeometry.h"
#include "ccTypes.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace cocos2d {

class CCQuadBatch {
public:
    static CCQuadBatch& shared();

    // Adds one quad (positions final, see above); draws what was collected first when the texture or
    // the blend function differs from theirs. opaque: every fragment of the quad has alpha 1 (see
    // above); then blend is kCCBlendFuncOpaque or one of the two usual pairs, which all give it the
    // same pixels. A quad wholly outside the clip box is noted in the drawn box but not drawn.
    void add(const ccV3F_C4B_T2F_Quad& quad, GLuint texture, const ccBlendFunc& blend, bool opaque = false) {
        const float x0 = std::min(std::min(quad.bl.x, quad.br.x), std::min(quad.tl.x, quad.tr.x));
        const float x1 = std::max(std::max(quad.bl.x, quad.br.x), std::max(quad.tl.x, quad.tr.x));
        const float y0 = std::min(std::min(quad.bl.y, quad.br.y), std::min(quad.tl.y, quad.tr.y));
        const float y1 = std::max(std::max(quad.bl.y, quad.br.y), std::max(quad.tl.y, quad.tr.y));
        m_drawnBox.addPoint(x0, y0);
        m_drawnBox.addPoint(x1, y1);
        if (!m_clip.unbounded &&
            (m_clip.isEmpty() || x1 < m_clip.x0 || x0 > m_clip.x1 || y1 < m_clip.y0 || y0 > m_clip.y1)) {
            return;
        }
        const bool anyPair = opaque && replacesWhenOpaque(blend);
        if (texture != m_texture || m_quads.empty() || m_quads.size() == m_quads.capacity()) {
            switchTo(texture, anyPair ? kCCBlendFuncOpaque : blend, anyPair);
        } else if (anyPair) {
            if (!m_opaqueRun && !replacesWhenOpaque(m_blend)) {
                switchTo(texture, kCCBlendFuncOpaque, true);
            }
        } else if (!(blend == m_blend)) {
            if (m_opaqueRun && replacesWhenOpaque(blend)) {
                m_blend = blend; // the opaque quads collected so far look the same with it
                m_opaqueRun = false;
            } else {
                switchTo(texture, blend, false);
            }
        } else {
            m_opaqueRun = false;
        }
        m_quads.push_back(quad);
    }
    // The box (in the quads' space) outside which nothing drawn can show: the region a frame redraws
    // under the scissor, whose test would drop every fragment of a quad lying wholly outside it, in
    // every buffer. Unbounded (the default) draws every quad; empty draws none. CCDirector sets it for
    // each region it draws; CCRenderTexture lifts it while it draws into its own target.
    void setClipBox(const CCFrameDamage::Box& box) { m_clip = box; }
    const CCFrameDamage::Box& clipBox() const { return m_clip; }
    // The box of the quads added (and the custom draws begun) since the last take; take resets it.
    // CCNode::visit brackets each node's draw() with them to learn where the node drew.
    CCFrameDamage::Box takeDrawnBox() {
        const CCFrameDamage::Box box = m_drawnBox;
        m_drawnBox = CCFrameDamage::Box();
        return box;
    }
    void restoreDrawnBox(const CCFrameDamage::Box& box) { m_drawnBox = box; }
    // A draw whose extent the batch does not see (GL calls of a node's own): unbounded.
    void addUnboundedDraw() { m_drawnBox.unbounded = true; }
    // A draw of a node's own GL calls that covers no more than box (the outermost visit's space).
    void addDrawnBox(const CCFrameDamage::Box& box) { m_drawnBox.unite(box); }
    void flush(); // draws what was collected; nothing when empty
    // out = quad with its corners transformed by t and their z set to z.
    static void transformQuad(const ccV3F_C4B_T2F_Quad& quad, const CCAffineTransform& t, float z,
                              ccV3F_C4B_T2F_Quad& out);
    size_t pendingQuads() const { return m_quads.size(); }

    // For untextured quads (coloured layers): a texture with opaque white texels and the texture
    // coordinate (both axes) of one. That is the texture of the quads collected last when it has
    // white texels (an atlas page), so that the quad joins their draw call; otherwise a white texture
    // of the kit's own, made on first use in the current GL context.
    GLuint whiteTexture(float* texCoord);

    // Draw calls issued since the last reset, the kit's own and those counted by custom draws.
    static unsigned drawCalls() { return s_drawCalls; }
    static void countDrawCalls(unsigned calls) { s_drawCalls += calls; }
    static void resetDrawCalls() { s_drawCalls = 0; }

private:
    CCQuadBatch();
    void switchTo(GLuint texture, const ccBlendFunc& blend, bool opaqueRun);
    // Whether an opaque quad drawn with blend shows what it shows with blending off.
    static bool replacesWhenOpaque(const ccBlendFunc& blend) {
        return blend == kCCBlendFuncOpaque || blend == kCCBlendFuncPremultiplied ||
               blend == kCCBlendFuncStraight;
    }

    std::vector<ccV3F_C4B_T2F_Quad> m_quads; // capacity fixed: quads per draw call
    std::vector<GLushort> m_indices;         // two triangles per quad, made once
    GLuint m_texture = 0;
    ccBlendFunc m_blend = kCCBlendFuncPremultiplied;
    bool m_opaqueRun = false; // every quad collected was added as opaque with a pair that replaces
    CCFrameDamage::Box m_drawnBox;
    CCFrameDamage::Box m_clip = CCFrameDamage::Box::everything();
    GLuint m_whiteTexture = 0;
    unsigned m_whiteTextureContext = 0;
    static unsigned s_drawCalls;
};

} // namespace cocos2d
