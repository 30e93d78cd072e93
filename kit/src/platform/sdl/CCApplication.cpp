#include "CCApplication.h"

#include "CCDirector.h"
#include "CCEGLView.h"

#include <QtCore/QDebug>

#include <SDL.h>

namespace cocos2d {

namespace {
CCApplication* s_application = nullptr;
}

CCApplication::CCApplication() {
    if (s_application) {
        qWarning("CCApplication: WARNING: a second application object replaces the first");
    }
    s_application = this;
}

CCApplication::~CCApplication() {
    if (s_application == this) {
        s_application = nullptr;
    }
    // The GL context lives until the application object goes, so that textures released while the
    // engine shuts down are still deleted in it.
    CCDirector::purgeSharedDirector();
    CCEGLView::sharedOpenGLView().release();
}

CCApplication& CCApplication::sharedApplication() {
    return *s_application;
}

CCApplication* CCApplication::instance() {
    return s_application;
}

void CCApplication::setFrameObserver(std::function<void(unsigned)> beforeFrame,
                                     std::function<void(unsigned)> afterFrame) {
    m_beforeFrame = std::move(beforeFrame);
    m_afterFrame = std::move(afterFrame);
}

void CCApplication::runFrame() {
    const unsigned index = m_framesRun;
    if (m_beforeFrame) {
        m_beforeFrame(index);
    }
    CCDirector::sharedDirector()->mainLoop();
    ++m_framesRun;
    if (m_afterFrame) {
        m_afterFrame(index);
    }
    if (m_frameLimit && m_framesRun >= m_frameLimit) {
        CCDirector::sharedDirector()->end();
    }
}

int CCApplication::run() {
    if (!initInstance() || !applicationDidFinishLaunching()) {
        return 0;
    }
    CCEGLView& view = CCEGLView::sharedOpenGLView();
    view.centerWindow();
    view.show();

    CCDirector* director = CCDirector::sharedDirector();
    if (m_fixedDt > 0) {
        const double dt = m_fixedDt;
        director->setDeltaTimeSource([dt] { return dt; });
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Frames are due at fixed times (a deadline that moves on by one interval per frame), so that late
    // wake-ups do not add up and the cadence stays at the interval on average.
    Uint64 due = 0;
    bool first = true;
    while (true) {
        view.pollEvents();
        if (CCDirector::sharedDirector()->isEnding()) {
            break;
        }
        if (m_fixedDt > 0) {
            runFrame();
            continue;
        }
        const double interval = CCDirector::sharedDirector()->getAnimationInterval();
        const Uint64 intervalTicks = static_cast<Uint64>(interval * frequency);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (first || now >= due) {
            // A frame that is more than one interval late (a slow frame, a stopped animation) restarts
            // the cadence from now instead of running several frames back to back.
            due = (first || now - due > intervalTicks) ? now + intervalTicks : due + intervalTicks;
            first = false;
            runFrame();
            continue;
        }
        // Sleep until the next frame is due, or until an event arrives (handled at once), in one wait
        // rather than in slices: neither polling nor yielding keeps a core busy while nothing happens.
        // The frame drawn last is shown before the wait.
        director->presentDrawnFrame();
        view.waitForEvents(static_cast<double>(due - now) / frequency);
    }
    director->presentDrawnFrame();
    CCDirector::purgeSharedDirector();
    if (SDL_Window* window = view.getSDLWindow()) {
        SDL_HideWindow(window);
    }
    return 0;
}

} // namespace cocos2d
