/*
 * Empty default bodies for the touch call-backs, so a delegate without its own versions ignores
 * touches.
 */
#include "CCTouchDelegate.h"

namespace cocos2d {

void CCTouchDelegate::ccTouchesBegan(CCSet*, CCEvent*) {}
void CCTouchDelegate::ccTouchesMoved(CCSet*, CCEvent*) {}
void CCTouchDelegate::ccTouchesEnded(CCSet*, CCEvent*) {}
void CCTouchDelegate::ccTouchesCancelled(CCSet*, CCEvent*) {}

} // namespace cocos2d
