// Cost per frame of drawing N sprites of one texture through the kit (each a node with its own
// transform, batched by the kit) against the floor: the same quads, already in window space, drawn
// the fastest way GLES 1.1 allows, one glDrawElements for all of them from one interleaved vertex
// array with no state changes. Runs headless (offscreen SDL) and prints milliseconds per frame, draw
// calls per frame and the ratio. Two kit rows: every sprite moving each frame (all transforms and
// quads recomputed) and nothing moving (retained quads only handed to the batch). Each figure is the
// fastest of three rounds of 100 frames.
//
// Run: LP_NUM_THREADS=2 taskset -c 2,3 build/bin/bench_kit_sprites
#include "KitBench.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace cocos2d;

namespace {
const int kWidth = 800, kHeight = 600;
const int kWarmup = 10, kFrames = 100;

template <typename Draw> double msPerFrame(Draw draw) {
    return KitBench::msPerFrame(draw, kWarmup, kFrames, 3);
}
} // namespace

int main() {
    if (!KitBench::openWindow("bench_kit_sprites", kWidth, kHeight))
        return 1;
    CCTexture2D* texture = KitBench::solidTexture(QImage::Format_ARGB32);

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
            KitBench::clearFrame();
            CCQuadBatch::resetDrawCalls();
            scene->visit();
            kitCalls = CCQuadBatch::drawCalls();
        });
        float step = 0;
        const double kitMoving = msPerFrame([&] {
            KitBench::clearFrame();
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
            KitBench::clearFrame();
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
    CCEGLView::sharedOpenGLView().release();
    return 0;
}
