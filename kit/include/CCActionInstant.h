// An action that happens at once: its first step calls update(1) and it is done.
#pragma once

#include "CCFiniteTimeAction.h"

namespace cocos2d {

class CCActionInstant : public CCFiniteTimeAction {
public:
    bool isDone() override { return true; }
    void step(ccTime dt) override;
};

} // namespace cocos2d
