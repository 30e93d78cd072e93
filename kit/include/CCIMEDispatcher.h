// Hands the input method's text and editing keys to the one attached CCIMEDelegate. The kit window
// feeds it (SDL text input and keys) while a delegate is attached; the engine feeds it from Qt's key
// and input-method events when Qt Quick draws. Attaching opens the window's text input, detaching the
// last delegate closes it. Main thread only; nothing here is ever logged (typed text may be secret).
#pragma once

#include "CCIMEDelegate.h"

#include <vector>

namespace cocos2d {

class CCIMEDispatcher {
public:
    static CCIMEDispatcher* sharedDispatcher();

    // Attaching an attached delegate succeeds at once. Another attached delegate is detached first
    // (its own call-backs run); when it refuses, the new one stays detached.
    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    bool detachDelegateWithIME(CCIMEDelegate* delegate);
    CCIMEDelegate* attachedDelegate() const { return m_attached; }
    bool hasAttachedDelegate() const { return m_attached != nullptr; }

    // Each goes to the attached delegate; without one nothing happens. text is UTF-8 of length bytes
    // (length < 0: up to the terminating zero).
    void dispatchInsertText(const char* text, int length);
    void dispatchDeleteBackward();
    void dispatchEditingKey(CCIMEEditingKey key, bool extendSelection);

private:
    friend class CCIMEDelegate;
    CCIMEDispatcher() = default;
    void addDelegate(CCIMEDelegate* delegate);
    void removeDelegate(CCIMEDelegate* delegate);
    void setKeyboardOpen(bool open);

    std::vector<CCIMEDelegate*> m_delegates;
    CCIMEDelegate* m_attached = nullptr;
    CCIMEDelegate* m_detaching = nullptr; // while its detach call-backs run
};

} // namespace cocos2d
