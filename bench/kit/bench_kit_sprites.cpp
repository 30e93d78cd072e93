// Cost per frame of drawing N sprites through the kit (one draw call each) against the floor: the
// same quads, pre-transformed, drawn by a bare GLES 1.1 loop with one draw call each and no state
// changes. Runs headless (offscreen SDL) and prints milliseconds per frame and the ratio.
#include <cocos2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace cocos2d;

namespace {
const int kWidth = 800, kHeight = 600;
const int kWarmup = 10, kFrames = 100;

template <typename Draw> double msPerFrame(Draw draw) {
    for (int i = 0; i < kWarmup; ++i) {
        draw();
    }
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        draw();
        glFinish();
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / kFrames;
}

void clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CCEGLView& view = CCEGLView::sharedOpenGLView();
    if (!view.Create("bench", kWidth, kHeight)) {
        std::fprintf(stderr, "bench_kit_sprites: no GL window\n");
        return 1;
    }
    CCDirector::sharedDirector()->setOpenGLView(&view);

    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(QColor(255, 200, 40, 200));
    CCImage image;
    image.initWithQImage(picture);
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithImage(image);

    std::printf("%8s %14s %14s %8s\n", "sprites", "kit ms/frame", "bare ms/frame", "ratio");
    for (int n : {1000, 5000}) {
        std::mt19937 random(42);
        std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), angle(0, 360);
        CCScene* scene = CCScene::node();
        scene->retain();
        std::vector<ccV3F_C4B_T2F_Quad> quads(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            CCSprite* sprite = CCSprite::spriteWithTexture(texture);
            sprite->setPosition(ccp(x(random), y(random)));
            sprite->setRotation(angle(random));
            scene->addChild(sprite);
            // The floor draws the same quad with its corners already in window space.
            const CCAffineTransform t = sprite->nodeToWorldTransform();
            ccV3F_C4B_T2F_Quad q = sprite->getQuad();
            for (ccV3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                const CCPoint p = CCPointApplyAffineTransform(ccp(v->x, v->y), t);
                v->x = p.x;
                v->y = p.y;
            }
            quads[static_cast<size_t>(i)] = q;
        }
        CCPoolManager::sharedPoolManager()->pop();

        const double kit = msPerFrame([&] {
            clearFrame();
            glPushMatrix();
            scene->visit();
            glPopMatrix();
        });
        const GLsizei stride = sizeof(ccV3F_C4B_T2F);
        const double bare = msPerFrame([&] {
            clearFrame();
            glBindTexture(GL_TEXTURE_2D, texture->getName());
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            for (const ccV3F_C4B_T2F_Quad& q : quads) {
                glVertexPointer(3, GL_FLOAT, stride, &q.bl.x);
                glColorPointer(4, GL_UNSIGNED_BYTE, stride, &q.bl.color);
                glTexCoordPointer(2, GL_FLOAT, stride, &q.bl.u);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
        });
        std::printf("%8d %14.3f %14.3f %8.2f\n", n, kit, bare, kit / bare);
        scene->release();
    }
    texture->release();
    CCDirector::purgeSharedDirector();
    view.release();
    return 0;
}
