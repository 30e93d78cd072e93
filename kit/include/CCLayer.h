// A full-window node that can receive touches and keypad keys. Its position is its bottom-left corner
// (relative anchor point off); its content size is the window size when created.
#pragma once

#include "CCNode.h"
#include "CCTouchDelegate.h"

namespace cocos2d {

class CCLayer : public CCNode, public CCTouchDelegate {
public:
    static CCLayer* node(); // autoreleased
    bool init() override;   // false when it cannot be set up

    void setIsTouchEnabled(bool enabled);
    bool getIsTouchEnabled() const { return m_touchEnabled; }
    void setIsKeypadEnabled(bool enabled);
    bool getIsKeypadEnabled() const { return m_keypadEnabled; }
    void setIsAccelerometerEnabled(bool enabled) { m_accelerometerEnabled = enabled; }
    bool getIsAccelerometerEnabled() const { return m_accelerometerEnabled; }

    virtual void keyBackClicked();
    virtual void keyMenuClicked();

    void onEnter() override;
    void onExit() override;

private:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    bool m_accelerometerEnabled = false;
};

} // namespace cocos2d
