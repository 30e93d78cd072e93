#pragma once

#include <QObject>
#include <QString>

#include <CCTextFieldDelegate.h>

// Turns a kit text field's delegate call-backs into Qt signals for the item that owns the field (its
// parent). Every call-back answers "not handled", so the field always goes on with its own behaviour.
// updateText() is emitted whenever the field's text differs from the one last reported: when the field
// is drawn and, so that a field that is never drawn (hidden) still reports, after every edit. Texts are
// UTF-8 in the kit. Nothing typed is ever logged.
class TextFieldDelegateQObject : public QObject, public cocos2d::CCTextFieldDelegate {
    Q_OBJECT
public:
    // removeOnDetach: take the field out of its parent node (with clean-up) when it detaches.
    TextFieldDelegateQObject(QObject* parent, bool removeOnDetach);

    bool onTextFieldAttachWithIME(cocos2d::CCTextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(cocos2d::CCTextFieldTTF* sender) override;
    bool onTextFieldInsertText(cocos2d::CCTextFieldTTF* sender, const char* text, int length) override;
    bool onTextFieldDeleteBackward(cocos2d::CCTextFieldTTF* sender, const char* deletedText,
                                   int length) override;
    bool onDraw(cocos2d::CCTextFieldTTF* sender) override;
    void onTextFieldTextChanged(cocos2d::CCTextFieldTTF* sender) override;

signals:
    void textInputStarted();
    void textInputFinished(bool ok, const QString& enteredText);
    void insertText(const QString& text, int length);
    void deleteText(const QString& delText, int length);
    void updateText(const QString& enteredText);

private:
    void reportText(cocos2d::CCTextFieldTTF* sender);

    bool m_removeOnDetach;
    QString m_lastText; // null until a text was reported
};
