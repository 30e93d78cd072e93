// The director runs the frame: dt, scheduler and actions (unless paused), the swap of the frame drawn
// before, clear (colour, depth and stencil), pending scene switch, the node tree, frame-rate
// accounting, the FPS label, then the autorelease pool is drained. A drawn frame is flushed to GL
// and swapped at the start of the next frame's drawing, after that frame's tick, or when the
// application loop is about to wait (presentDrawnFrame): the GL driver works on the picture while
// the next tick runs, and a loop that waits between frames shows each frame at once. A frame in which nothing
// changed what the window shows (see ccMarkFrameDirty) is neither drawn nor swapped: the window keeps showing
// the last drawn frame, while dt, the scheduler, actions and frame-rate accounting run as in any frame. It
// owns the scheduler and the action manager. Sizes are points
// (= pixels on this platform).
//
// A drawn frame redraws only the region that changed (CCFrameDamage) when the view keeps its picture
// between frames (CCEGLView::keepsPictureBetweenFrames): the region is cleared and the tree drawn into
// it under the scissor, and only the region is presented. It is drawn whole (and swapped) for the
// first frame, a scene switch, a window event, a change that cannot say where it is, a switch of the
// depth test, the FPS label, or when LUMO_KIT_FULL_FRAMES=1 is in the environment.
#pragma once

#include "CCFrameDamage.h"
#include "CCGeometry.h"
#include "CCObject.h"

#include <chrono>
#include <functional>

namespace cocos2d {

class CCActionManager;
class CCEGLView;
class CCLabelTTF;
class CCScene;
class CCScheduler;

class CCDirector {
public:
    static CCDirector* sharedDirector();
    static bool hasSharedDirector(); // true while the singleton exists (it is created on first use)
    // Ends the running scene, drops the caches and frees the singleton; safe to call more than once.
    static void purgeSharedDirector();

    void setOpenGLView(CCEGLView* view); // applies the default GL state and the 2D projection
    CCEGLView* getOpenGLView() const { return m_view; }

    enum { kCCDirectorProjection2D = 0 };
    void setProjection(int projection); // orthographic 0..W x 0..H, z -1024..1024, viewport = drawable
    int getProjection() const { return m_projection; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }

    void runWithScene(CCScene* scene); // the scene enters at once
    void replaceScene(CCScene* scene); // switched at the start of the next drawn frame
    CCScene* getRunningScene() const { return m_runningScene; }

    CCSize getWinSize() const { return m_winSize; }
    CCSize getWinSizeInPixels() const { return m_winSize; }
    void reshapeProjection(const CCSize& newWindowSize);

    void end(); // the application loop ends at its next pass and then calls purgeSharedDirector()
    bool isEnding() const { return m_ending; }
    void pause();
    void resume(); // restarts the frame clock, so the next dt is 0
    bool isPaused() const { return m_paused; }
    void stopAnimation();
    void startAnimation(); // restarts the frame clock as well
    bool isAnimating() const { return m_animating; }

    void mainLoop(); // one frame; nothing while the animation is stopped or the director is ending
    void drawScene();
    void drawSceneWithoutTick(); // clear, draw, swap; scheduler and actions are not stepped
    // Swaps the frame drawn last if it has not been shown yet; nothing otherwise.
    void presentDrawnFrame();
    bool hasFrameToPresent() const { return m_presentPending; }

    float getFrameRate() const { return m_frameRate; } // frames per second, 0 until first measured
    void setDisplayFPS(bool display) {
        if (display != m_displayFPS) {
            m_displayFPS = display;
            ccMarkFrameDirty();
        }
    }
    bool isDisplayFPS() const { return m_displayFPS; }

    void setLumoContentScaleFactor(double factor) { m_lumoContentScaleFactor = factor; } // stored only
    double getLumoContentScaleFactor() const { return m_lumoContentScaleFactor; }
    float getContentScaleFactor() const { return 1.0f; }

    void purgeCachedData(); // drops unused textures and sprite frames

    CCScheduler* getScheduler() const { return m_scheduler; }
    CCActionManager* getActionManager() const { return m_actionManager; }

    // Seconds per frame from the source instead of the wall clock; null restores the wall clock.
    void setDeltaTimeSource(std::function<double()> sourceOrNull);
    unsigned getTotalFrames() const { return m_totalFrames; }
    unsigned getDrawnFrames() const { return m_drawnFrames; } // frames drawn (each swapped once)
    unsigned getDrawCallsOfLastDrawnFrame() const { return m_lastDrawCalls; }
    // Off: every drawn frame is drawn whole (as with LUMO_KIT_FULL_FRAMES=1).
    void setPartialFrames(bool on) { m_partialFrames = on; }
    bool partialFrames() const { return m_partialFrames; }
    // The pixel rectangles (x, y from the bottom-left, width, height) the last drawn frame redrew;
    // none when it was drawn whole (or, drawn in part, changed nothing on screen).
    int presentRegionCount() const { return m_presentRegionCount; }
    bool lastFrameWasPartial() const { return m_partialFrame; } // it redrew regions only
    const int* presentRegion(int i) const { return m_presentRegion + 4 * i; }
    ccTime getDeltaTime() const { return m_dt; }

private:
    CCDirector();
    ~CCDirector();
    void calculateDeltaTime();
    void accountFrame();
    void drawTree(const CCFrameDamage::Box& damage);
    bool drawsPartially(const CCFrameDamage::Box& damage) const;
    // False when the frame is better drawn whole (the region covers most of it).
    bool drawRegions(const CCFrameDamage::Box& damage, GLbitfield clearBits);
    void drawRegion(const int* rect, GLbitfield clearBits);
    bool damageInPixels(const CCFrameDamage::Box& box, int* rect) const;
    void drawFrame(); // clears and draws; the swap waits for presentDrawnFrame
    void drawFPSLabel();
    void applyDefaultGLState();
    // Depth test (and the clear of depth and stencil) only while some node has a vertex z.
    // Returns true when it switched the test.
    bool applyDepthTest();

    CCEGLView* m_view = nullptr;
    CCScheduler* m_scheduler = nullptr;
    CCActionManager* m_actionManager = nullptr;
    CCScene* m_runningScene = nullptr;
    CCScene* m_nextScene = nullptr;
    CCLabelTTF* m_fpsLabel = nullptr;
    CCSize m_winSize;
    int m_projection = kCCDirectorProjection2D;
    double m_animationInterval = 1.0 / 60.0;
    double m_lumoContentScaleFactor = 1.0;
    bool m_ending = false;
    bool m_paused = false;
    bool m_animating = true;
    bool m_displayFPS = false;
    bool m_restartClock = true;
    std::chrono::steady_clock::time_point m_lastFrame;
    std::function<double()> m_dtSource;
    ccTime m_dt = 0;
    unsigned m_totalFrames = 0;
    unsigned m_drawnFrames = 0;
    bool m_presentPending = false; // drawn, flushed, not swapped yet
    bool m_depthTest = true;       // GL_DEPTH_TEST as last set
    unsigned m_lastDrawCalls = 0;
    static const int kMaxPresentRegions = 5;       // the damaged region and four sides of it
    static constexpr float kDamageMargin = 2;      // points around the damaged region
    static constexpr float kFullFrameShare = 0.7f; // of the window: a region this large is drawn whole
    bool m_partialFrames = true;
    int m_presentRegion[4 * kMaxPresentRegions] = {};
    int m_presentRegionCount = 0;
    bool m_partialFrame = false; // the last drawn frame redrew m_presentRegion only (maybe nothing)
    unsigned m_framesCounted = 0;
    double m_accumulated = 0;
    float m_frameRate = 0;
    float m_shownFrameRate = -1;
};

} // namespace cocos2d
