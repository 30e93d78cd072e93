#pragma once

#include <cocos2d.h>

#include <QPointer>

class Cocos2DWrapper;
class System;

// The kit application of the cocos renderer: creates the window, the director's scene with the
// engine's root layer, and relays pause and resume. Owned by the LumoApplication.
class LumoAppDelegate : public cocos2d::CCApplication {
public:
    explicit LumoAppDelegate(System* system);
    ~LumoAppDelegate() override;

    void setCocosWrapper(Cocos2DWrapper* wrapper) { m_wrapper = wrapper; }

    // Window titled with the configuration's "title" ("Lumo" when empty), client size 960 x 640.
    bool initInstance() override;
    // 2D projection, 1/60 s interval, the scene with the root layer (z 0, tag 0) adopted by the bridge;
    // then the bridge's applicationDidFinishLaunchingSignal loads the QML file.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    bool isActive() const { return m_active; }
    // Whether both launch callbacks succeeded (the window exists and the QML file was handed over).
    bool launched() const { return m_launched; }

private:
    Cocos2DWrapper* m_wrapper = nullptr;
    System* m_system;
    bool m_active = false;
    bool m_launched = false;
};
