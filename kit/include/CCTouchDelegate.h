// Receiver of whole touch sets (began / moved / ended / cancelled). Implemented by CCLayer.
#pragma once

namespace cocos2d {

class CCSet;
class CCEvent;

class CCTouchDelegate {
public:
    virtual ~CCTouchDelegate() = default;
    virtual void ccTouchesBegan(CCSet* touches, CCEvent* event);
    virtual void ccTouchesMoved(CCSet* touches, CCEvent* event);
    virtual void ccTouchesEnded(CCSet* touches, CCEvent* event);
    virtual void ccTouchesCancelled(CCSet* touches, CCEvent* event);
};

} // namespace cocos2d
