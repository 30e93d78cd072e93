/*
 * Plays a sprite frame animation by turning the interval's progress into a frame index. It holds a
 * reference to the animation and, when restoring, to the frame shown at the start. Targets that
 * are not sprites are left alone.
 */
#include "CCAnimate.h"

#include "CCAnimation.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"

#include <algorithm>

namespace cocos2d {

CCAnimate* CCAnimate::actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame) {
    CCAnimate* animate = new CCAnimate();
    animate->m_animation = animation;
    if (animation) {
        animation->retain();
    }
    animate->m_restore = restoreOriginalFrame;
    // The length is fixed here: 4 frames with a delay of 0.1 last 0.4 seconds.
    const size_t frames = animation ? animation->getFrames().size() : 0;
    animate->initWithDuration(animation ? animation->getDelay() * static_cast<float>(frames) : 0);
    animate->autorelease();
    return animate;
}

CCAnimate::~CCAnimate() {
    CC_SAFE_RELEASE_NULL(m_animation);
    CC_SAFE_RELEASE_NULL(m_originalFrame);
}

void CCAnimate::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Drops the frame kept from an earlier run of the same action.
    CC_SAFE_RELEASE_NULL(m_originalFrame);
    CCSprite* sprite = dynamic_cast<CCSprite*>(target);
    if (m_restore && sprite) {
        m_originalFrame = sprite->displayedFrame();
        m_originalFrame->retain();
    }
}

void CCAnimate::stop() {
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_target);
    // The frame is put back before the base stop clears m_target.
    if (m_restore && sprite && m_originalFrame) {
        sprite->setDisplayFrame(m_originalFrame);
    }
    CCActionInterval::stop();
}

void CCAnimate::update(ccTime t) {
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_target);
    if (!sprite || !m_animation || m_animation->getFrames().empty()) {
        return;
    }
    const auto& frames = m_animation->getFrames();
    const size_t count = frames.size();
    // With 4 frames, progress 0.5 picks index 2; progress 1 gives 4, which is capped to the last
    // index, 3.
    const size_t index = std::min(count - 1, static_cast<size_t>(t * static_cast<float>(count)));
    CCSpriteFrame* frame = frames[index];
    if (!sprite->isFrameDisplayed(frame)) {
        sprite->setDisplayFrame(frame);
    }
}

} // namespace cocos2d
