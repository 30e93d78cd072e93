// Calls a function once when it runs (for example at the end of a sequence). The function may stop
// actions, run others or release nodes: the action manager keeps this action and its target alive
// until the call returns.
#pragma once

#include "CCActionInstant.h"

#include <functional>

namespace cocos2d {

class CCCallFunc : public CCActionInstant {
public:
    static CCCallFunc* actionWithFunction(std::function<void()> function); // autoreleased
    void startWithTarget(CCNode* target) override;
    void update(ccTime t) override; // calls the function once per run

private:
    std::function<void()> m_function;
    bool m_called = false;
};

} // namespace cocos2d
