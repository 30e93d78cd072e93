/*
 * Runs one interval action on a node over and over, restarting the retained inner action whenever
 * it reports done. The time by which a run overshot its end is fed into the next run, so uneven
 * frame times do not slow the loop.
 */
#include "CCRepeatForever.h"

#include "CCActionInterval.h"

namespace cocos2d {

CCRepeatForever* CCRepeatForever::actionWithAction(CCActionInterval* action) {
    CCRepeatForever* repeat = new CCRepeatForever();
    repeat->m_inner = action;
    if (action) {
        action->retain();
    }
    repeat->autorelease();
    return repeat;
}

CCRepeatForever::~CCRepeatForever() {
    CC_SAFE_RELEASE_NULL(m_inner);
}

void CCRepeatForever::startWithTarget(CCNode* target) {
    CCAction::startWithTarget(target);
    if (m_inner) {
        m_inner->startWithTarget(target);
    }
}

void CCRepeatForever::stop() {
    if (m_inner) {
        m_inner->stop();
    }
    CCAction::stop();
}

void CCRepeatForever::step(ccTime dt) {
    if (!m_inner) {
        return;
    }
    CCNode* target = m_target;
    m_inner->step(dt);
    if (m_target && m_inner->isDone()) {
        // With a duration of 1.0 and 1.25 elapsed, the next run begins 0.25 in.
        const ccTime overshoot = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(target);
        m_inner->step(0);         // first tick of the new run
        m_inner->step(overshoot); // time already spent beyond the old run's end
    }
}

} // namespace cocos2d
