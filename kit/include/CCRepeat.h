// Runs an action a number of times (restarting it from scratch each time); the duration is the inner
// duration times the count.
#pragma once

#include "CCActionInterval.h"

namespace cocos2d {

class CCRepeat : public CCActionInterval {
public:
    static CCRepeat* actionWithAction(CCFiniteTimeAction* action, unsigned times); // autoreleased
    ~CCRepeat() override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(ccTime t) override;
    bool isDone() override;
    unsigned getTimes() const { return m_times; }

private:
    CCFiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1;
    unsigned m_done = 0;
    bool m_innerRunning = false;
};

} // namespace cocos2d
