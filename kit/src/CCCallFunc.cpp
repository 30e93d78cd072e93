/*
 * Calls a stored function once per run; startWithTarget clears the flag, so the action can be run
 * again.
 */
#include "CCCallFunc.h"

namespace cocos2d {

CCCallFunc* CCCallFunc::actionWithFunction(std::function<void()> function) {
    CCCallFunc* action = new CCCallFunc();
    action->m_function = std::move(function);
    action->autorelease();
    return action;
}

void CCCallFunc::startWithTarget(CCNode* target) {
    CCActionInstant::startWithTarget(target);
    m_called = false;
}

void CCCallFunc::update(ccTime) {
    if (m_called) {
        return;
    }
    // Set before the call, so that an update made from inside the function does not call it twice.
    m_called = true;
    if (m_function) {
        std::function<void()> call = m_function; // the call may release this action
        retain();
        call();
        release();
    }
}

} // namespace cocos2d
