// An action with a duration (seconds).
#pragma once

#include "CCAction.h"

namespace cocos2d {

class CCFiniteTimeAction : public CCAction {
public:
    ccTime getDuration() const { return m_duration; }
    void setDuration(ccTime seconds) { m_duration = seconds; }

protected:
    ccTime m_duration = 0;
};

} // namespace cocos2d
