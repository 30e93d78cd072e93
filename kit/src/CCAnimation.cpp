/*
 * Keeps an ordered list of sprite frames and one delay, with a reference held per entry until
 * destruction.
 */
#include "CCAnimation.h"

#include "CCSpriteFrame.h"

namespace cocos2d {

CCAnimation* CCAnimation::animationWithFrames(const std::vector<CCSpriteFrame*>& frames, float delay) {
    CCAnimation* animation = new CCAnimation();
    for (CCSpriteFrame* frame : frames) {
        animation->addFrame(frame);
    }
    animation->m_delay = delay;
    animation->autorelease();
    return animation;
}

CCAnimation::~CCAnimation() {
    for (CCSpriteFrame* frame : m_frames) {
        frame->release();
    }
}

// Null is skipped, while a repeated frame gets another entry and another reference.
void CCAnimation::addFrame(CCSpriteFrame* frame) {
    if (frame) {
        frame->retain();
        m_frames.push_back(frame);
    }
}

} // namespace cocos2d
