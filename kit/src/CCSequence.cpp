/*
 * Plays two finite actions back to back by mapping its own progress from 0 to 1 onto the first and
 * then the second; longer lists become pairs nested from the left. m_split is the first action's
 * share of the total duration. m_last tells which half is running, -1 for none, so that update and
 * stop know what to start, finish or stop.
 */
#include "CCSequence.h"

namespace cocos2d {

CCSequence* CCSequence::actionOneTwo(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCSequence* sequence = new CCSequence();
    sequence->initOneTwo(one, two);
    sequence->autorelease();
    return sequence;
}

CCSequence* CCSequence::actionsWithArray(const std::vector<CCFiniteTimeAction*>& actions) {
    CCFiniteTimeAction* chain = nullptr;
    for (CCFiniteTimeAction* action : actions) {
        if (!action) {
            continue;
        }
        chain = chain ? actionOneTwo(chain, action) : action;
    }
    if (!chain) {
        return nullptr;
    }
    if (CCSequence* sequence = dynamic_cast<CCSequence*>(chain)) {
        return sequence;
    }
    // A lone action is wrapped with an empty second half, so the caller still gets a sequence.
    return actionOneTwo(chain, nullptr);
}

bool CCSequence::initOneTwo(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    m_actions[0] = one;
    m_actions[1] = two;
    for (CCFiniteTimeAction* a : m_actions) {
        if (a) {
            a->retain();
        }
    }
    const ccTime d1 = one ? one->getDuration() : 0;
    const ccTime d2 = two ? two->getDuration() : 0;
    initWithDuration(d1 + d2);
    // Durations 1 and 3 give 0.25; at t = 0.5 the second action then receives (0.5 - 0.25) / 0.75,
    // a third of its way.
    m_split = (d1 + d2) > 0 ? d1 / (d1 + d2) : 0;
    return true;
}

CCSequence::~CCSequence() {
    CC_SAFE_RELEASE_NULL(m_actions[0]);
    CC_SAFE_RELEASE_NULL(m_actions[1]);
}

void CCSequence::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_last = -1;
}

void CCSequence::stop() {
    if (m_last >= 0 && m_actions[m_last]) {
        m_actions[m_last]->stop();
    }
    m_last = -1;
    CCActionInterval::stop();
}

void CCSequence::update(ccTime t) {
    CCNode* target = m_target;
    // A second action without duration makes m_split 1; it is reached at t = 1 and gets a single
    // local progress of 1.
    const int found = (t < m_split || (m_split >= 1 && t < 1)) ? 0 : 1;
    if (found == 1 && m_last != 1) {
        // Finish the first action (also when a big step jumped over it).
        if (m_actions[0]) {
            if (m_last == -1) {
                m_actions[0]->startWithTarget(target);
            }
            m_actions[0]->update(1);
            m_actions[0]->stop();
        }
    }
    if (!m_target) {
        return; // a call-back stopped this sequence
    }
    if (found != m_last) {
        m_last = found;
        if (m_actions[found]) {
            m_actions[found]->startWithTarget(target);
        }
    }
    CCFiniteTimeAction* current = m_actions[found];
    if (!current) {
        return;
    }
    float local;
    if (found == 0) {
        local = m_split > 0 ? t / m_split : 1;
    } else {
        local = m_split < 1 ? (t - m_split) / (1 - m_split) : 1;
    }
    current->update(local);
}

} // namespace cocos2d
