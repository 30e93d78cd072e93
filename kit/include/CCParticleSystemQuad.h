// A particle system drawn as textured, coloured, spinning quads: every frame's particles go into one
// vertex array allocated at initialisation and out in one draw call.
//
// GL state: sets its own texture and blend function and leaves the kit's defaults behind (texture 2D
// on, the three client arrays on, blend (GL_ONE, GL_ONE_MINUS_SRC_ALPHA)).
// With a premultiplied-alpha texture (or none) the particle colours are premultiplied too.
#pragma once

#include "CCParticleSystem.h"

namespace cocos2d {

class CCParticleSystemQuad : public CCParticleSystem {
public:
    // Autoreleased; null when the capacity is 0.
    static CCParticleSystemQuad* particleWithTotalParticles(unsigned numberOfParticles);
    // Autoreleased; null (after one warning) when the property list cannot be used.
    static CCParticleSystemQuad* particleWithFile(const char* plistFile);

    bool initWithTotalParticles(unsigned numberOfParticles) override;
    void draw() override;

    // The living particles as quads in this node's space, six vertices (two triangles) a particle,
    // with their colours (premultiplied when the texture is, or without one) and texture coordinates;
    // returns how many particles. What draw() sends to GL; another renderer may paint the same.
    unsigned fillVertices();
    const ccV3F_C4B_T2F* vertices() const { return m_vertices.data(); }
    // The box of the quads the last fillVertices made (this node's space); draw() tells the kit it
    // draws there, so that moving particles redraw only about themselves.
    const CCRect& verticesBox() const { return m_verticesBox; }

    // Draw calls made by every quad system since the counter was last reset (benchmarks, tests).
    static unsigned drawCallCount();
    static void resetDrawCallCount();

private:
    std::vector<ccV3F_C4B_T2F> m_vertices; // six per particle
    CCRect m_verticesBox;
};

} // namespace cocos2d
