/*
 * Routes text input to at most one attached delegate out of those registered. Attaching first
 * detaches the current one, which may refuse, and the on-screen keyboard state follows each
 * change. The delegates' call-backs may re-enter the dispatcher or destroy the delegate, so state
 * is checked again after them.
 */
#include "CCIMEDispatcher.h"

#include "CCEGLView.h"

#include <algorithm>
#include <cstring>

namespace cocos2d {

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher() {
    static CCIMEDispatcher dispatcher;
    return &dispatcher;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate) {
    m_delegates.push_back(delegate);
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate) {
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
    // Clearing this mark tells a detachDelegateWithIME still waiting for canDetachWithIME that its
    // delegate is gone.
    if (m_detaching == delegate)
        m_detaching = nullptr;
    if (m_attached == delegate) {
        m_attached = nullptr;
        setKeyboardOpen(false);
    }
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate) {
    if (!delegate || std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        return false;
    if (delegate == m_attached)
        return true;
    if (m_attached && !detachDelegateWithIME(m_attached))
        return false;
    if (m_attached || !delegate->canAttachWithIME())
        return false; // refused, or another one attached itself from a call-back
    // The new state is complete before the call-back runs, so code called from didAttachWithIME
    // already sees this delegate as attached.
    m_attached = delegate;
    setKeyboardOpen(true);
    delegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate) {
    if (!delegate || delegate != m_attached || m_detaching == delegate)
        return false;
    // The mark also makes a nested detach of the same delegate return false instead of asking it
    // again.
    m_detaching = delegate;
    const bool can = delegate->canDetachWithIME();
    const bool stillHere = m_detaching == delegate; // not destroyed by its call-back
    m_detaching = nullptr;
    if (!stillHere || !can || m_attached != delegate)
        return false;
    m_attached = nullptr;
    setKeyboardOpen(false);
    delegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int length) {
    if (!m_attached || !text)
        return;
    // A negative length means the text is null-terminated; an empty text is not passed on.
    if (length < 0)
        length = int(std::strlen(text));
    if (length > 0)
        m_attached->insertText(text, length);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
    if (m_attached)
        m_attached->deleteBackward();
}

void CCIMEDispatcher::dispatchEditingKey(CCIMEEditingKey key, bool extendSelection) {
    if (m_attached)
        m_attached->editingKey(key, extendSelection);
}

void CCIMEDispatcher::setKeyboardOpen(bool open) {
    CCEGLView::sharedOpenGLView().setIMEKeyboardState(open);
}

} // namespace cocos2d
