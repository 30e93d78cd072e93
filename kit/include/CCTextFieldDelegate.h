// Told by a CCTextFieldTTF what happens to it. Each call-back that returns bool may answer true
// ("handled") to stop the field's own behaviour for that event; false lets the field go on. Texts are
// UTF-8; lengths are in bytes. Main thread only.
#pragma once

namespace cocos2d {

class CCTextFieldTTF;

class CCTextFieldDelegate {
public:
    virtual ~CCTextFieldDelegate() = default;

    // Before the field attaches to the input method; true keeps it detached.
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) = 0;
    // Before the field detaches; true keeps it attached. The field's detachWithIME() called from here
    // has no effect.
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) = 0;
    // Before text is inserted (a line feed comes alone, before the field detaches for it); true drops it.
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int length) = 0;
    // Before text is deleted (the character before or after the cursor, or the selection); true keeps it.
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* deletedText, int length) = 0;
    // Before the field is drawn; true draws nothing.
    virtual bool onDraw(CCTextFieldTTF* sender) = 0;
    // After every change of the field's string (typing, deleting, setString), whether or not the field
    // is ever drawn.
    virtual void onTextFieldTextChanged(CCTextFieldTTF* sender) { (void)sender; }
};

} // namespace cocos2d
