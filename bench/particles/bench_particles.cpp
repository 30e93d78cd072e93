// Cost per frame of 10 particle systems of 500 living particles each (stepped and drawn as the director
// does: update, then visit) on top of the empty scene (clear and visit alone), and the draw calls per
// frame. Runs headless (offscreen SDL, Mesa's GLES 1.1) and prints milliseconds per frame.
#include "KitBench.h"

#include <cstdio>
#include <vector>

using namespace cocos2d;

namespace {
const int kWidth = 800, kHeight = 600;
const int kSystems = 10, kParticles = 500;
const int kWarmup = 120, kFrames = 300;
const float kDt = 1.0f / 60;

// Gives all four measurements the same warm-up and frame counts, so their results can be
// subtracted from and compared with one another.
template <typename Frame> double msPerFrame(Frame frame) {
    return KitBench::msPerFrame(frame, kWarmup, kFrames, 1);
}
} // namespace

int main() {
    // Must come before the texture is made, since that needs a current GL context.
    if (!KitBench::openWindow("bench_particles", kWidth, kHeight))
        return 1;
    CCTexture2D* texture = KitBench::solidTexture(QImage::Format_ARGB32_Premultiplied);

    CCScene* empty = CCScene::node();
    // node() hands back an autoreleased object; without this retain the pool pop below would
    // destroy the scene.
    empty->retain();
    CCScene* scene = CCScene::node();
    scene->retain();
    std::vector<CCParticleSystemQuad*> systems;
    for (int i = 0; i < kSystems; ++i) {
        CCParticleSystemQuad* s = CCParticleSystemQuad::particleWithTotalParticles(kParticles);
        s->setTexture(texture);
        s->setLife(1.0f);
        // 600 particles a second with a life of 1 s would settle at 600, above the capacity of
        // 500. At 10 per frame a system fills in about 50 frames, well within the 120 warm-up
        // frames.
        s->setEmissionRate(kParticles / 1.0f * 1.2f); // enough to keep the system full
        s->setAngleVar(180);
        s->setSpeed(60);
        s->setSpeedVar(20);
        s->setGravity(ccp(0, -30));
        s->setStartSize(8);
        s->setEndSize(2);
        s->setStartColor(ccc4F(1, 0.6f, 0.1f, 1));
        s->setEndColor(ccc4F(1, 0, 0, 0));
        s->setPosition(ccp(80 + 70 * i, 300));
        scene->addChild(s);
        systems.push_back(s);
    }
    // Drops the pool's references now; the particle systems live on through the scene that holds
    // them as children.
    CCPoolManager::sharedPoolManager()->pop();

    const double emptyMs = msPerFrame([&] {
        KitBench::clearFrame();
        empty->visit();
    });
    unsigned living = 0;
    // Reset just before the only measurement that visits the particle systems, so the count read
    // later belongs to it alone.
    CCParticleSystemQuad::resetDrawCallCount();
    const double particlesMs = msPerFrame([&] {
        KitBench::clearFrame();
        for (CCParticleSystemQuad* s : systems)
            s->step(kDt);
        scene->visit();
    });
    const double stepMs = msPerFrame([&] {
        for (CCParticleSystemQuad* s : systems)
            s->step(kDt);
    });
    // The floor: as many quads of the same mean size, prebuilt, drawn by bare GL in as many calls.
    std::vector<ccV3F_C4B_T2F> bare;
    // Sizes run from 8 to 2, mean 5, hence a half side h of 2.5. Offsets of -48..48 and -44..44
    // scatter the quads around the systems' positions.
    for (int i = 0; i < kSystems * kParticles; ++i) {
        const float x = 80 + 70 * (i % kSystems) + float(i % 97) - 48, y = 300 + float(i % 89) - 44, h = 2.5f;
        const ccColor4B c{255, 150, 25, 200};
        const ccV3F_C4B_T2F bl{x - h, y - h, 0, c, 0, 1}, br{x + h, y - h, 0, c, 1, 1},
            tl{x - h, y + h, 0, c, 0, 0}, tr{x + h, y + h, 0, c, 1, 0};
        // Two triangles per quad without an index buffer, so six vertices each.
        for (const ccV3F_C4B_T2F& v : {bl, br, tl, br, tr, tl})
            bare.push_back(v);
    }
    const double bareMs = msPerFrame([&] {
        KitBench::clearFrame();
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        const GLsizei stride = sizeof(ccV3F_C4B_T2F);
        for (int i = 0; i < kSystems; ++i) {
            // Each call draws its own run of 3000 vertices; i = 3 starts at vertex 9000.
            const ccV3F_C4B_T2F* v = &bare[size_t(i) * kParticles * 6];
            glVertexPointer(3, GL_FLOAT, stride, &v->x);
            glColorPointer(4, GL_UNSIGNED_BYTE, stride, &v->color);
            glTexCoordPointer(2, GL_FLOAT, stride, &v->u);
            glDrawArrays(GL_TRIANGLES, 0, kParticles * 6);
        }
    });
    // Warm-up frames draw too, so they belong in the divisor: 4200 calls over 420 frames give 10.
    const double drawCalls = double(CCParticleSystemQuad::drawCallCount()) / (kWarmup + kFrames);
    for (CCParticleSystemQuad* s : systems)
        living += s->getParticleCount();

    std::printf("%d systems, %u living particles at the end (capacity %d)\n", kSystems, living,
                kSystems * kParticles);
    std::printf("empty scene      %8.3f ms/frame\n", emptyMs);
    std::printf("with particles   %8.3f ms/frame\n", particlesMs);
    std::printf("particle cost    %8.3f ms/frame (goal <= 2 ms)\n", particlesMs - emptyMs);
    std::printf("  of which step  %8.3f ms/frame (simulation alone)\n", stepMs);
    std::printf("bare GL floor    %8.3f ms/frame (the same number of prebuilt quads, 10 calls)\n", bareMs);
    std::printf("draw calls       %8.2f per frame (one per system)\n", drawCalls);
    // Frees the systems along with the scene, so the raw pointers in the vector must not be used
    // after this.
    scene->release();
    empty->release();
    texture->release();
    return 0;
}
