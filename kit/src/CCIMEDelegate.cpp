/*
 * Registers each delegate with the shared dispatcher from construction to destruction and forwards
 * attach and detach requests to it; whether a delegate is attached is read from the dispatcher,
 * not stored here.
 */
#include "CCIMEDelegate.h"

#include "CCIMEDispatcher.h"

namespace cocos2d {

CCIMEDelegate::CCIMEDelegate() {
    CCIMEDispatcher::sharedDispatcher()->addDelegate(this);
}

CCIMEDelegate::~CCIMEDelegate() {
    CCIMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool CCIMEDelegate::attachWithIME() {
    return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool CCIMEDelegate::detachWithIME() {
    return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

bool CCIMEDelegate::isAttachedWithIME() const {
    return CCIMEDispatcher::sharedDispatcher()->attachedDelegate() == this;
}

} // namespace cocos2d
