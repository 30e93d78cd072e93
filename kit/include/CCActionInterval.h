// A finite action stepped by time: each step adds dt to the elapsed time and calls update with the
// elapsed fraction (0..1). The first step after a start counts as time 0.
#pragma once

#include "CCFiniteTimeAction.h"

namespace cocos2d {

class CCActionInterval : public CCFiniteTimeAction {
public:
    bool initWithDuration(ccTime seconds);
    void startWithTarget(CCNode* target) override;
    void step(ccTime dt) override;
    bool isDone() override;
    ccTime getElapsed() const { return m_elapsed; }

protected:
    ccTime m_elapsed = 0;
    bool m_firstTick = true;
};

} // namespace cocos2d
