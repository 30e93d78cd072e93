/*
 * Forwards the kit's call-backs as signals, converting text on the way. Drawing and editing both
 * end in reportText(), whose m_lastText keeps an unchanged text from being signalled every frame.
 */
#include "TextFieldDelegateQObject.h"

#include <CCTextFieldTTF.h>

using namespace cocos2d;

TextFieldDelegateQObject::TextFieldDelegateQObject(QObject* parent, bool removeOnDetach)
    : QObject(parent), m_removeOnDetach(removeOnDetach) {}

bool TextFieldDelegateQObject::onTextFieldAttachWithIME(CCTextFieldTTF*) {
    emit textInputStarted();
    return false;
}

bool TextFieldDelegateQObject::onTextFieldDetachWithIME(CCTextFieldTTF* sender) {
    // Signalled before the removal below, which may drop the last reference to the field.
    emit textInputFinished(true, QString::fromUtf8(sender->getString()));
    if (m_removeOnDetach && sender->getParent())
        sender->removeFromParentAndCleanup(true);
    return false;
}

bool TextFieldDelegateQObject::onTextFieldInsertText(CCTextFieldTTF*, const char* text, int length) {
    emit insertText(QString::fromUtf8(text, length), length);
    return false;
}

bool TextFieldDelegateQObject::onTextFieldDeleteBackward(CCTextFieldTTF*, const char* deletedText,
                                                         int length) {
    emit deleteText(QString::fromUtf8(deletedText, length), length);
    return false;
}

bool TextFieldDelegateQObject::onDraw(CCTextFieldTTF* sender) {
    reportText(sender);
    return false;
}

void TextFieldDelegateQObject::onTextFieldTextChanged(CCTextFieldTTF* sender) {
    reportText(sender);
}

void TextFieldDelegateQObject::reportText(CCTextFieldTTF* sender) {
    const QString text = QString::fromUtf8(sender->getString());
    // A null QString equals an empty one, so without the null test a first, empty text would go
    // unreported.
    if (!m_lastText.isNull() && text == m_lastText)
        return;
    // Stored before the signal, so a slot that leads back here compares with the text just
    // reported.
    m_lastText = text;
    emit updateText(text);
}
