// Runs two actions one after the other (retained). Longer sequences are built by nesting.
#pragma once

#include "CCActionInterval.h"

#include <vector>

namespace cocos2d {

class CCSequence : public CCActionInterval {
public:
    static CCSequence* actionOneTwo(CCFiniteTimeAction* one, CCFiniteTimeAction* two); // autoreleased
    // Chains any number of actions (at least one); null entries are skipped.
    static CCSequence* actionsWithArray(const std::vector<CCFiniteTimeAction*>& actions);
    bool initOneTwo(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    ~CCSequence() override;

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;

private:
    CCFiniteTimeAction* m_actions[2] = {nullptr, nullptr};
    float m_split = 0;
    int m_last = -1; // index of the action currently running, -1 before the first update
};

} // namespace cocos2d
