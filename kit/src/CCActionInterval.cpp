/*
 * Turns elapsed seconds into a progress of 0 to 1 for update.
 */
#include "CCActionInterval.h"

#include <algorithm>

namespace cocos2d {

bool CCActionInterval::initWithDuration(ccTime seconds) {
    m_duration = seconds > 0 ? seconds : 0;
    return true;
}

void CCActionInterval::startWithTarget(CCNode* target) {
    CCFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

void CCActionInterval::step(ccTime dt) {
    // The first step counts no time, so update starts at 0; with a zero duration it gets 1 and is
    // done at once.
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    const ccTime t = m_duration > 0 ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
    update(t);
}

bool CCActionInterval::isDone() {
    return m_elapsed >= m_duration;
}

} // namespace cocos2d
