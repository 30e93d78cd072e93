// The parts of System that read from the 2D kit: the texture limit and screenshots.
#include "System.h"

#include <SDL.h>
#include <cocos2d.h>

#include <QImage>
#include <QtDebug>

#include <memory>

using namespace cocos2d;

namespace {

// GL_MAX_TEXTURE_SIZE of a GLES 1.1 context made for this purpose alone, once; 0 when none can be
// made. The QML renderer has no kit context to ask, and the kit's guess without one (2048) would
// refuse the "-hd2" images that the machine can show.
int measuredMaxTextureSize() {
    static const int size = [] {
        const bool videoWasUp = (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0;
        if (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return 0;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        GLint result = 0;
        if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
            if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
                glGetIntegerv(GL_MAX_TEXTURE_SIZE, &result);
                SDL_GL_MakeCurrent(window, nullptr);
                SDL_GL_DeleteContext(context);
            }
            SDL_DestroyWindow(window);
        }
        if (!videoWasUp)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return int(result);
    }();
    return size;
}

} // namespace

int System::maxTextureSize() const {
    // With the cocos renderer the kit's own context answers; otherwise a context made once does.
    if (CCEGLView::sharedOpenGLView().isOpenGLReady())
        return CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    const int measured = measuredMaxTextureSize();
    return measured > 0 ? measured : CCConfiguration::sharedConfiguration()->getMaxTextureSize();
}

void System::captureScreenshot(const QString& fileName, qreal x, qreal y, qreal with, qreal height) {
    const QString path = screenshotPath(fileName, x, y, with, height);
    if (path.isEmpty())
        return;

    CCDirector* director = CCDirector::sharedDirector();
    const CCSize windowSize = director->getWinSize();
    CCRenderTexture* target =
        CCRenderTexture::renderTextureWithWidthAndHeight(int(windowSize.width), int(windowSize.height));
    if (!target)
        return;
    target->begin();
    if (CCScene* scene = director->getRunningScene())
        scene->visit();
    target->end(true);

    const int w = int(with);
    const int h = int(height);
    // The kit counts rows from the bottom; the region is given from the top of the window.
    const std::unique_ptr<unsigned char[]> pixels(
        target->getBuffer(nullptr, int(x), int(windowSize.height - height - y), w, h));
    if (!pixels)
        return; // the kit has logged the empty region
    // Rows come top first as RGBA bytes, which is what this image format holds.
    const QImage image(pixels.get(), w, h, w * 4, QImage::Format_RGBA8888);
    if (!image.save(path, "PNG"))
        qWarning().noquote() << QStringLiteral("[WARNING] screenshot - could not write ") + path;
}
