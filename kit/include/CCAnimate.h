// Shows the frames of an animation on its target sprite, frame index from the elapsed fraction.
// With restoreOriginalFrame the frame shown at the start is put back when the action stops;
// otherwise the last frame stays.
#pragma once

#include "CCActionInterval.h"

namespace cocos2d {

class CCAnimation;
class CCSpriteFrame;

class CCAnimate : public CCActionInterval {
public:
    static CCAnimate* actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame); // autoreleased
    ~CCAnimate() override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;
    CCAnimation* getAnimation() const { return m_animation; }

private:
    CCAnimation* m_animation = nullptr;
    CCSpriteFrame* m_originalFrame = nullptr;
    bool m_restore = false;
};

} // namespace cocos2d
