/*
 * Prepares and clears the GL surface that benchmark frames draw on. openWindow has to succeed
 * before the other two are called, because uploading a texture and clearing both need a current GL
 * context.
 */
#include "KitBench.h"

#include <cstdio>
#include <cstdlib>

using namespace cocos2d;

namespace KitBench {

bool openWindow(const char* who, int width, int height) {
    // Overwrite is 0, so a driver already chosen in the environment is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CCEGLView& view = CCEGLView::sharedOpenGLView();
    if (!view.Create("bench", width, height)) {
        std::fprintf(stderr, "%s: no GL window\n", who);
        return false;
    }
    CCDirector::sharedDirector()->setOpenGLView(&view);
    CCDirector::sharedDirector()->setProjection(CCDirector::kCCDirectorProjection2D);
    return true;
}

CCTexture2D* solidTexture(QImage::Format format) {
    QImage picture(16, 16, format);
    picture.fill(QColor(255, 200, 40, 200));
    CCImage image;
    image.initWithQImage(picture);
    auto* texture = new CCTexture2D();
    texture->initWithImage(image);
    return texture;
}

void clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

} // namespace KitBench
