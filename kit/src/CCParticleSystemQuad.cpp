/*
 * Draws particles as textured quads from client memory. On each draw, fillVertices() rebuilds
 * m_vertices from the live particles and stores their bounds in m_verticesBox; draw() then hands
 * that box to beginCustomDraw() and sends the whole array in one call. The array is sized once, at
 * initialisation, so a system has to be initialised before it is filled or drawn. The draw call
 * counter is shared by all systems.
 */
#include "CCParticleSystemQuad.h"

#include "CCTexture2D.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {
unsigned g_drawCalls = 0;

GLubyte toByte(float v) {
    return GLubyte(v <= 0 ? 0 : (v >= 1 ? 255 : std::lround(v * 255.0f)));
}
} // namespace

CCParticleSystemQuad* CCParticleSystemQuad::particleWithTotalParticles(unsigned numberOfParticles) {
    auto* system = new CCParticleSystemQuad();
    if (!system->initWithTotalParticles(numberOfParticles)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

CCParticleSystemQuad* CCParticleSystemQuad::particleWithFile(const char* plistFile) {
    auto* system = new CCParticleSystemQuad();
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned numberOfParticles) {
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles))
        return false;
    // Two separate triangles take six vertices per particle, so 100 particles need 600.
    // fillVertices() writes without a bounds check and relies on m_particleCount never exceeding
    // m_totalParticles.
    m_vertices.assign(size_t(m_totalParticles) * 6, ccV3F_C4B_T2F{});
    return true;
}

unsigned CCParticleSystemQuad::drawCallCount() {
    return g_drawCalls;
}

void CCParticleSystemQuad::resetDrawCallCount() {
    g_drawCalls = 0;
}

unsigned CCParticleSystemQuad::fillVertices() {
    CCTexture2D* texture = getTexture();
    const bool premultiply = !texture || texture->hasPremultipliedAlpha();
    // Free particles stay where they were born in the world; relative ones where they were born in
    // the space the emitter's owner hangs in.
    const int positionType = getPositionType();
    const CCAffineTransform worldToNode =
        positionType == kCCPositionTypeFree ? worldToNodeTransform() : CCAffineTransformMakeIdentity();
    const CCPoint ownerNow =
        positionType == kCCPositionTypeRelative && m_parent ? m_parent->getPosition() : CCPoint();

    ccV3F_C4B_T2F* v = m_vertices.data();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (unsigned i = 0; i < m_particleCount; ++i) {
        const CCParticle& p = m_particles[i];
        CCPoint centre = p.pos;
        if (positionType == kCCPositionTypeFree)
            centre = centre + CCPointApplyAffineTransform(p.startPos, worldToNode);
        else if (positionType == kCCPositionTypeRelative)
            centre = centre + (p.startPos - ownerNow);
        // Alpha is clamped before it scales the colour, so both use the same value: red 1 with
        // alpha 0.5 is stored as 128 and 128 when premultiplied.
        const float alpha = p.color.a < 0 ? 0 : (p.color.a > 1 ? 1 : p.color.a);
        const float k = premultiply ? alpha : 1.0f;
        const ccColor4B color{toByte(p.color.r * k), toByte(p.color.g * k), toByte(p.color.b * k),
                              toByte(alpha)};
        const float half = p.size * 0.5f;
        // Spin is clockwise: rotate the corner offsets by -rotation in this y-up space (most particles
        // do not spin: no sine and cosine for them).
        float c = half, s = 0;
        if (p.rotation != 0) {
            const float radians = -p.rotation * float(M_PI / 180.0);
            c = std::cos(radians) * half;
            s = std::sin(radians) * half;
        }
        // Each corner is (±half, ±half) rotated about the centre. With size 10 and rotation 90, c
        // is about 0 and s is -5, so this corner lands at (-5, +5) from the centre: a clockwise
        // quarter turn.
        const CCPoint bl(centre.x - c + s, centre.y - s - c);
        const CCPoint br(centre.x + c + s, centre.y + s - c);
        const CCPoint tl(centre.x - c - s, centre.y - s + c);
        const CCPoint tr(centre.x + c - s, centre.y + s + c);
        // The second texture coordinate runs downwards, so the bottom corners get 1 and the top
        // ones 0.
        const ccV3F_C4B_T2F corners[4] = {{bl.x, bl.y, 0, color, 0, 1},
                                          {br.x, br.y, 0, color, 1, 1},
                                          {tl.x, tl.y, 0, color, 0, 0},
                                          {tr.x, tr.y, 0, color, 1, 0}};
        // The triangles are bl, br, tl and br, tr, tl; both wind the same way and share the
        // diagonal.
        v[0] = corners[0];
        v[1] = corners[1];
        v[2] = corners[2];
        v[3] = corners[1];
        v[4] = corners[3];
        v[5] = corners[2];
        v += 6;
        for (const ccV3F_C4B_T2F& corner : corners) {
            // The very first corner seeds the box; starting from the zeros above would stretch it
            // to the origin.
            if (i == 0 && &corner == corners) {
                x0 = x1 = corner.x;
                y0 = y1 = corner.y;
            }
            x0 = std::min(x0, corner.x);
            x1 = std::max(x1, corner.x);
            y0 = std::min(y0, corner.y);
            y1 = std::max(y1, corner.y);
        }
    }
    m_verticesBox = CCRect(x0, y0, x1 - x0, y1 - y0);
    return m_particleCount;
}

void CCParticleSystemQuad::draw() {
    if (fillVertices() == 0)
        return;
    CCTexture2D* texture = getTexture();
    beginCustomDraw(m_verticesBox); // the corners are in this node's space
    const ccBlendFunc blend = getBlendFunc();
    if (texture)
        glBindTexture(GL_TEXTURE_2D, texture->getName());
    else
        glDisable(GL_TEXTURE_2D);
    glBlendFunc(blend.src, blend.dst);
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexPointer(3, GL_FLOAT, stride, &m_vertices[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &m_vertices[0].color);
    glTexCoordPointer(2, GL_FLOAT, stride, &m_vertices[0].u);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_particleCount * 6));
    ++g_drawCalls;
    if (!texture)
        glEnable(GL_TEXTURE_2D);
    // The premultiplied pair is the blend state left behind for later draws, so it is put back
    // only when this system used another one.
    if (!(blend == kCCBlendFuncPremultiplied))
        glBlendFunc(kCCBlendFuncPremultiplied.src, kCCBlendFuncPremultiplied.dst);
    endCustomDraw();
}

} // namespace cocos2d
