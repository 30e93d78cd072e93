// Base of all actions. An action is started on a target node by the action manager, stepped once per
// frame with the frame's dt (seconds) and removed once isDone() reports true.
#pragma once

#include "CCObject.h"

namespace cocos2d {

class CCNode;

enum { kCCActionTagInvalid = -1 };

class CCAction : public CCObject {
public:
    // Resets all progress, so a finished action can be run again from scratch.
    virtual void startWithTarget(CCNode* target);
    virtual void stop(); // clears the target; called when the action finishes or is removed
    virtual bool isDone();
    virtual void step(ccTime dt); // dt in seconds since the last step
    // Progress call-back: t runs from 0 to 1 over the action's duration.
    void update(ccTime t) override;

    CCNode* getTarget() const { return m_target; }
    CCNode* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    CCNode* m_target = nullptr; // not retained: the action manager keeps actions only while the target lives
    CCNode* m_originalTarget = nullptr;
    int m_tag = kCCActionTagInvalid;
};

} // namespace cocos2d
