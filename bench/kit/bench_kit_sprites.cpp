// Cost per frame of drawing N sprites of one texture through the kit (each a node with its own
// transform, batched by the kit) against the floor: the same quads, already in window space, drawn
// the fastest way GLES 1.1 allows, one glDrawElements for all of them from one interleaved vertex
// array with no state changes. Runs headless (offscreen SDL) and prints milliseconds per frame, draw
// calls per frame and the ratio. Two kit rows: every sprite moving each frame (all transforms and
// quads recomputed) and nothing moving (retained quads only handed to the batch). Each figure is the
// fastest of three rounds of 100 frames.
//
// Run: LP_NUM_THREADS=2 taskset -c 2,3 build/bin/bench_kit_sprites
#include <cocos2d.h>

#include <algorithm>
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

// The fastest of three rounds, so that other work on a shared machine disturbs the figure less.
template <typename Draw> double msPerFrame(Draw draw) {
    for (int i = 0; i < kWarmup; ++i) {
        draw();
    }
    glFinish();
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            draw();
            glFinish();
        }
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count() / kFrames);
    }
    return best;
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

    std::printf("%8s %12s %12s %12s %6s %6s %10s %10s\n", "sprites", "kit still", "kit moving", "floor",
                "calls", "floor", "still/fl", "moving/fl");
    std::printf("%8s %12s %12s %12s %6s %6s\n", "", "ms/frame", "ms/frame", "ms/frame", "kit", "calls");
    for (int n : {1000, 5000}) {
        std::mt19937 random(42);
        std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), angle(0, 360);
        CCScene* scene = CCScene::node();
        scene->retain();
        std::vector<ccV3F_C4B_T2F_Quad> quads(static_cast<size_t>(n));
        std::vector<CCSprite*> sprites;
        for (int i = 0; i < n; ++i) {
            CCSprite* sprite = CCSprite::spriteWithTexture(texture);
            sprites.push_back(sprite);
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

        unsigned kitCalls = 0;
        const double kitStill = msPerFrame([&] {
            clearFrame();
            CCQuadBatch::resetDrawCalls();
            scene->visit();
            kitCalls = CCQuadBatch::drawCalls();
        });
        float step = 0;
        const double kitMoving = msPerFrame([&] {
            clearFrame();
            step = step > 0 ? -0.25f : 0.25f;
            for (CCSprite* sprite : sprites) {
                sprite->setPosition(ccp(sprite->getPosition().x + step, sprite->getPosition().y));
            }
            scene->visit();
        });
        // The floor: two triangles per quad from one index list, one call for all.
        std::vector<GLushort> indices;
        for (int i = 0; i < n; ++i) {
            const GLushort b = static_cast<GLushort>(i * 4);
            for (GLushort k : {0, 1, 2, 3, 2, 1}) {
                indices.push_back(static_cast<GLushort>(b + k));
            }
        }
        const GLsizei stride = sizeof(ccV3F_C4B_T2F);
        const double bare = msPerFrame([&] {
            clearFrame();
            glBindTexture(GL_TEXTURE_2D, texture->getName());
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glVertexPointer(3, GL_FLOAT, stride, &quads[0].bl.x);
            glColorPointer(4, GL_UNSIGNED_BYTE, stride, &quads[0].bl.color);
            glTexCoordPointer(2, GL_FLOAT, stride, &quads[0].bl.u);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                           indices.data());
        });
        std::printf("%8d %12.3f %12.3f %12.3f %6u %6d %10.2f %10.2f\n", n, kitStill, kitMoving, bare,
                    kitCalls, 1, kitStill / bare, kitMoving / bare);
        scene->release();
    }
    texture->release();
    CCDirector::purgeSharedDirector();
    view.release();
    return 0;
}
