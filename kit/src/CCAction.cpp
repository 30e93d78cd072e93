/*
 * Default behaviour of an action: it binds to a target, does nothing per step and counts as done.
 */
#include "CCAction.h"

namespace cocos2d {

void CCAction::startWithTarget(CCNode* target) {
    m_originalTarget = target;
    m_target = target;
}

void CCAction::stop() {
    m_target = nullptr;
}

bool CCAction::isDone() {
    return true;
}

void CCAction::step(ccTime) {}

void CCAction::update(ccTime) {}

} // namespace cocos2d
