// Something that takes text from the input method while it is attached (a text field). Every delegate
// enters itself in the shared CCIMEDispatcher when it is made and leaves it when it is destroyed; a
// delegate destroyed while attached is detached without being called. Main thread only.
#pragma once

namespace cocos2d {

// Editing keys the window turns into commands for the attached delegate.
enum CCIMEEditingKey {
    kCCIMEKeyLeft,          // one character back
    kCCIMEKeyRight,         // one character on
    kCCIMEKeyHome,          // to the start of the text
    kCCIMEKeyEnd,           // to the end of the text
    kCCIMEKeyDeleteForward, // removes the character after the cursor (or the selection)
    kCCIMEKeySelectAll      // selects the whole text, the cursor at its end
};

class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate();

    // Asks the dispatcher to make this the attached delegate (detaching the one attached before); false
    // when it or the one before refused.
    virtual bool attachWithIME();
    // Asks the dispatcher to detach this delegate; false when it is not attached, refused, or is being
    // detached already (a detach from inside the detach call-back has no effect).
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

protected:
    friend class CCIMEDispatcher;
    CCIMEDelegate();

    // Asked before attaching and before detaching; false refuses.
    virtual bool canAttachWithIME() { return false; }
    virtual bool canDetachWithIME() { return false; }
    // Told after the change has happened.
    virtual void didAttachWithIME() {}
    virtual void didDetachWithIME() {}

    // Input while attached. text is UTF-8 of length bytes; it may hold "\n" (Return).
    virtual void insertText(const char* text, int length) = 0;
    virtual void deleteBackward() = 0;
    // extendSelection: the movement keys select from the anchor instead of moving it along (Shift).
    virtual void editingKey(CCIMEEditingKey key, bool extendSelection) = 0;
};

} // namespace cocos2d
