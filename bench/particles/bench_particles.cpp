// Cost per frame of 10 particle systems of 500 living particles each (stepped and drawn as the director
// does: update, then visit) on top of the empty scene (clear and visit alone), and the draw calls per
// frame. Runs headless (offscreen SDL, Mesa's GLES 1.1) and prints milliseconds per frame.
#include <cocos2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace cocos2d;

namespace {
const int kWidth = 800, kHeight = 600;
const int kSystems = 10, kParticles = 500;
const int kWarmup = 120, kFrames = 300;
const float kDt = 1.0f / 60;

template <typename Frame> double msPerFrame(Frame frame) {
    for (int i = 0; i < kWarmup; ++i)
        frame();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        frame();
        glFinish();
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / kFrames;
}
} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CCEGLView& view = CCEGLView::sharedOpenGLView();
    if (!view.Create("bench", kWidth, kHeight)) {
        std::fprintf(stderr, "bench_particles: no GL window\n");
        return 1;
    }
    CCDirector::sharedDirector()->setOpenGLView(&view);
    CCDirector::sharedDirector()->setProjection(CCDirector::kCCDirectorProjection2D);

    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(255, 200, 40, 200));
    CCImage image;
    image.initWithQImage(picture);
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithImage(image);

    CCScene* empty = CCScene::node();
    empty->retain();
    CCScene* scene = CCScene::node();
    scene->retain();
    std::vector<CCParticleSystemQuad*> systems;
    for (int i = 0; i < kSystems; ++i) {
        CCParticleSystemQuad* s = CCParticleSystemQuad::particleWithTotalParticles(kParticles);
        s->setTexture(texture);
        s->setLife(1.0f);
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
    CCPoolManager::sharedPoolManager()->pop();

    const double emptyMs = msPerFrame([&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        empty->visit();
    });
    unsigned living = 0;
    CCParticleSystemQuad::resetDrawCallCount();
    const double particlesMs = msPerFrame([&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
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
    for (int i = 0; i < kSystems * kParticles; ++i) {
        const float x = 80 + 70 * (i % kSystems) + float(i % 97) - 48, y = 300 + float(i % 89) - 44, h = 2.5f;
        const ccColor4B c{255, 150, 25, 200};
        const ccV3F_C4B_T2F bl{x - h, y - h, 0, c, 0, 1}, br{x + h, y - h, 0, c, 1, 1},
            tl{x - h, y + h, 0, c, 0, 0}, tr{x + h, y + h, 0, c, 1, 0};
        for (const ccV3F_C4B_T2F& v : {bl, br, tl, br, tr, tl})
            bare.push_back(v);
    }
    const double bareMs = msPerFrame([&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        const GLsizei stride = sizeof(ccV3F_C4B_T2F);
        for (int i = 0; i < kSystems; ++i) {
            const ccV3F_C4B_T2F* v = &bare[size_t(i) * kParticles * 6];
            glVertexPointer(3, GL_FLOAT, stride, &v->x);
            glColorPointer(4, GL_UNSIGNED_BYTE, stride, &v->color);
            glTexCoordPointer(2, GL_FLOAT, stride, &v->u);
            glDrawArrays(GL_TRIANGLES, 0, kParticles * 6);
        }
    });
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
    scene->release();
    empty->release();
    texture->release();
    return 0;
}
