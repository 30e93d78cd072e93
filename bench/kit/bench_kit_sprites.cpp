// Cost per frame of drawing N sprites of one texture through the kit (each a node with its own
// transform, batched by the kit) against the floor: the same quads, already in window space, drawn
// the fastest way GLES 1.1 allows, one glDrawElements for all of them from one interleaved vertex
// array with no state changes. The kit rows are the director's own frames (CCDirector::mainLoop: its
// GL state, clear and present, the depth test off as no node has a vertex z), each drawn whole; the
// floor clears and presents the same way. Runs headless (offscreen SDL) and prints milliseconds per
// frame, draw calls per frame and the ratios. Kit rows: every sprite moving each frame (all transforms
// and quads recomputed), nothing moving (retained quads only handed to the batch), and one sprite
// moving in a frame that redraws only the region it changed (the director's ordinary frame when one
// thing moves). Each figure is the fastest of three rounds of 100 frames.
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

    CCDirector* director = CCDirector::sharedDirector();
    director->setDeltaTimeSource([] { return 1.0 / 60; });
    CCEGLView& view = CCEGLView::sharedOpenGLView();
    std::printf("%8s %12s %12s %12s %12s %6s %6s %10s %10s\n", "sprites", "kit still", "kit moving",
                "one moving", "floor", "calls", "floor", "still/fl", "moving/fl");
    std::printf("%8s %12s %12s %12s %12s %6s %6s\n", "", "ms/frame", "ms/frame", "ms/frame", "ms/frame",
                "kit", "calls");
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
        director->runWithScene(scene); // the second size replaces the first at its first frame
        // A frame of the director's, drawn whole.
        auto fullFrame = [&] {
            ccMarkFrameDirty();
            director->mainLoop();
        };

        const double kitStill = msPerFrame(fullFrame);
        const unsigned kitCalls = director->getDrawCallsOfLastDrawnFrame();
        float step = 0;
        const double kitMoving = msPerFrame([&] {
            step = step > 0 ? -0.25f : 0.25f;
            for (CCSprite* sprite : sprites) {
                sprite->setPosition(ccp(sprite->getPosition().x + step, sprite->getPosition().y));
            }
            fullFrame();
        });
        const double oneMoving = msPerFrame([&] {
            step = step > 0 ? -0.25f : 0.25f;
            sprites[0]->setPosition(ccp(sprites[0]->getPosition().x + step, sprites[0]->getPosition().y));
            director->mainLoop();
        });
        if (director->presentRegionCount() == 0 && view.keepsPictureBetweenFrames()) {
            std::fprintf(stderr, "bench_kit_sprites: the frame with one sprite moving was drawn whole\n");
            return 1;
        }
        director->presentDrawnFrame();
        // The floor: two triangles per quad from one index list, one call for all.
        std::vector<GLushort> indices;
        for (int i = 0; i < n; ++i) {
            const GLushort b = static_cast<GLushort>(i * 4);
            for (GLushort k : {0, 1, 2, 3, 2, 1}) {
                indices.push_back(static_cast<GLushort>(b + k));
            }
        }
        const GLsizei stride = sizeof(ccV3F_C4B_T2F);
        // The director's GL state: no depth test, so that its clear is of the colour alone.
        glDisable(GL_DEPTH_TEST);
        const double bare = msPerFrame([&] {
            glClear(GL_COLOR_BUFFER_BIT);
            glBindTexture(GL_TEXTURE_2D, texture->getName());
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glVertexPointer(3, GL_FLOAT, stride, &quads[0].bl.x);
            glColorPointer(4, GL_UNSIGNED_BYTE, stride, &quads[0].bl.color);
            glTexCoordPointer(2, GL_FLOAT, stride, &quads[0].bl.u);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                           indices.data());
            view.swapBuffers();
        });
        std::printf("%8d %12.3f %12.3f %12.3f %12.3f %6u %6d %10.2f %10.2f\n", n, kitStill, kitMoving,
                    oneMoving, bare, kitCalls, 1, kitStill / bare, kitMoving / bare);
        std::fflush(stdout);
        scene->release();
    }
    texture->release();
    CCDirector::purgeSharedDirector();
    CCEGLView::sharedOpenGLView().release();
    return 0;
}
