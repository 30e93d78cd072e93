/*
 * Plays a retained inner action several times in a row by dividing the overall progress from 0 to
 * 1 into equal shares, with m_done counting finished runs and m_innerRunning telling whether one
 * is open.
 */
#include "CCRepeat.h"

namespace cocos2d {

CCRepeat* CCRepeat::actionWithAction(CCFiniteTimeAction* action, unsigned times) {
    CCRepeat* repeat = new CCRepeat();
    repeat->m_inner = action;
    if (action) {
        action->retain();
    }
    repeat->m_times = times;
    repeat->initWithDuration(action ? action->getDuration() * static_cast<float>(times) : 0);
    repeat->autorelease();
    return repeat;
}

CCRepeat::~CCRepeat() {
    CC_SAFE_RELEASE_NULL(m_inner);
}

void CCRepeat::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_done = 0;
    m_innerRunning = false;
}

void CCRepeat::stop() {
    if (m_innerRunning && m_inner) {
        m_inner->stop();
    }
    m_innerRunning = false;
    CCActionInterval::stop();
}

void CCRepeat::update(ccTime t) {
    if (!m_inner || m_times == 0) {
        m_done = m_times;
        return;
    }
    CCNode* target = m_target;
    // With 3 runs, t = 0.5 gives 1.5: the loop finishes the first run and the second is then
    // updated to 0.5.
    const float position = t * static_cast<float>(m_times); // runs completed so far, fractional
    // Complete every run the time has passed; each completion ends the inner action once.
    while (m_done < m_times && (position >= static_cast<float>(m_done + 1) || t >= 1.0f)) {
        // A run passed over within one step is still started here, so the inner action gets its
        // start, final update and stop.
        if (!m_innerRunning) {
            m_inner->startWithTarget(target);
        }
        m_inner->update(1);
        m_inner->stop();
        m_innerRunning = false;
        ++m_done;
        if (!m_target) {
            return; // stopped from a call-back
        }
    }
    if (m_done < m_times) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(target);
            m_innerRunning = true;
        }
        m_inner->update(position - static_cast<float>(m_done));
    }
}

bool CCRepeat::isDone() {
    return m_done >= m_times && CCActionInterval::isDone();
}

} // namespace cocos2d
