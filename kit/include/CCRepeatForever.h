// Restarts an interval action every time it finishes, carrying over the time beyond its end. Never done.
#pragma once

#include "CCAction.h"

namespace cocos2d {

class CCActionInterval;

class CCRepeatForever : public CCAction {
public:
    static CCRepeatForever* actionWithAction(CCActionInterval* action); // autoreleased
    ~CCRepeatForever() override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void step(ccTime dt) override;
    bool isDone() override { return false; }
    CCActionInterval* getInnerAction() const { return m_inner; }

private:
    CCActionInterval* m_inner = nullptr;
};

} // namespace cocos2d
