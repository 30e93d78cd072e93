#pragma once

#include <cocos2d.h>

class QQuickView;
class Cocos2DWrapper;
class FixedStepAnimationDriver;

// The root layer of the cocos renderer: every top-level node hangs under it. Its per-frame update is
// the heart of the frame: Qt events (timers, bindings, animations, network replies, forwarded input)
// are processed, then the render bridge ticks, then deferred deletions are delivered - all before the
// kit draws. Touches and the keypad keys go to the bridge.
class EngineScene : public cocos2d::CCLayer {
public:
    static EngineScene* node(); // autoreleased; null when the layer cannot be initialised

    bool init() override;
    void update(cocos2d::ccTime dt) override;

    // Set when the bridge adopts the layer; cleared when the bridge goes.
    void setBridge(QQuickView* view, Cocos2DWrapper* wrapper);
    Cocos2DWrapper* bridge() const { return m_wrapper; }

    // With a fixed step the QML animations advance by exactly the frame's dt (the launcher sets it).
    void setAnimationDriver(FixedStepAnimationDriver* driver) { m_animationDriver = driver; }

    void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
    void ccTouchesMoved(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
    void ccTouchesEnded(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
    void ccTouchesCancelled(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

private:
    QQuickView* m_view = nullptr;
    Cocos2DWrapper* m_wrapper = nullptr;
    FixedStepAnimationDriver* m_animationDriver = nullptr;
};
