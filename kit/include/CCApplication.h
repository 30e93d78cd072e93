// The application run loop over SDL2. A game derives from it, implements the four call-backs and
// calls run(). Between frames the loop waits for events (no busy spinning) until the animation
// interval has passed, then runs one director frame.
#pragma once

#include <functional>

namespace cocos2d {

class CCApplication {
public:
    CCApplication();
    virtual ~CCApplication();
    static CCApplication& sharedApplication();
    static CCApplication* instance(); // null when no application object exists

    virtual bool initInstance() = 0;                   // create the window
    virtual bool applicationDidFinishLaunching() = 0;  // set up the director and run a scene
    virtual void applicationDidEnterBackground() = 0;  // window minimised
    virtual void applicationWillEnterForeground() = 0; // window restored

    // Both first call-backs must succeed, else returns 0; centres and shows the window; loops until
    // the director ends; purges the director; returns the exit code (0).
    int run();

    // Headless and test seams.
    void setFrameLimit(unsigned frames) { m_frameLimit = frames; } // 0 = unlimited
    // > 0: every frame advances by exactly this dt (seconds) and frames run back to back;
    // 0: wall clock, paced at the animation interval.
    void setFixedDeltaTime(double seconds) { m_fixedDt = seconds; }
    void setFrameObserver(std::function<void(unsigned frameIndex)> beforeFrame,
                          std::function<void(unsigned frameIndex)> afterFrame);
    unsigned framesRun() const { return m_framesRun; }

private:
    void runFrame();

    unsigned m_frameLimit = 0;
    double m_fixedDt = 0;
    unsigned m_framesRun = 0;
    std::function<void(unsigned)> m_beforeFrame;
    std::function<void(unsigned)> m_afterFrame;
};

} // namespace cocos2d
