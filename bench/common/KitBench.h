// What the kit's benchmarks share: an offscreen GLES 1.1 window for the director, a small texture,
// and the timing of a frame function. Runs headless (offscreen SDL, Mesa's GLES 1.1).
#pragma once

#include <QImage>

#include <algorithm>
#include <chrono>

#include <cocos2d.h>

namespace KitBench {

// An offscreen SDL window of width x height points whose GL context becomes the director's view
// (2D projection); false, with one line naming who, when there is none.
bool openWindow(const char* who, int width, int height);
// A 16 x 16 texture of one half-transparent orange in the given pixel format; the caller owns the one
// reference.
cocos2d::CCTexture2D* solidTexture(QImage::Format format);
// Clears colour, depth and stencil.
void clearFrame();
// Milliseconds per frame of frame(): warmup frames, then the fastest of `rounds` rounds of `frames`
// frames (the fastest, so that other work on a shared machine disturbs the figure less). Each frame
// ends with glFinish, so that the GL work is counted in its frame.
template <typename Frame> double msPerFrame(Frame frame, int warmup, int frames, int rounds) {
    for (int i = 0; i < warmup; ++i)
        frame();
    glFinish();
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            frame();
            glFinish();
        }
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count() / frames);
    }
    return best;
}

} // namespace KitBench
