// An ordered list of sprite frames (retained) shown for the same delay each (seconds per frame).
#pragma once

#include "CCObject.h"

#include <vector>

namespace cocos2d {

class CCSpriteFrame;

class CCAnimation : public CCObject {
public:
    static CCAnimation* animationWithFrames(const std::vector<CCSpriteFrame*>& frames, float delay);
    ~CCAnimation() override;
    void addFrame(CCSpriteFrame* frame);
    const std::vector<CCSpriteFrame*>& getFrames() const { return m_frames; }
    float getDelay() const { return m_delay; }
    void setDelay(float seconds) { m_delay = seconds; }

private:
    std::vector<CCSpriteFrame*> m_frames;
    float m_delay = 0;
};

} // namespace cocos2d
