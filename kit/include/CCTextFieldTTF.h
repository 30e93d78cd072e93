// A one-line text field: a label that shows its string, or its placeholder in the placeholder colour
// while the string is empty, and edits the string while it is attached to the input method
// (CCIMEDispatcher). Typing inserts at the cursor (replacing a selection), delete-backward removes the
// character before the cursor, the editing keys move the cursor and select; a line feed makes the field
// detach itself. One field is attached at a time. While attached the field shows a caret and the
// selection. Positions count characters as a reader sees them (grapheme clusters), not bytes.
//
// The field paints its own colours (setColor is the text colour, the node's tint stays white); the
// font name and pixel size are a label's. Sizes are pixels; the content size is what is shown: the
// text's (or placeholder's) advance and the font's line height, at least one caret wide. The delegate
// is not owned and must outlive the field or be unset first.
#pragma once

#include "CCIMEDelegate.h"
#include "CCLabelTTF.h"

#include <QtCore/QString>

#include <memory>
#include <string>

namespace cocos2d {

class CCTextFieldDelegate;

class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate {
public:
    // Autoreleased; null when it cannot be made.
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                    float fontSizePixels);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSizePixels);
    ~CCTextFieldTTF() override;

    void setDelegate(CCTextFieldDelegate* delegate) { m_delegate = delegate; }
    CCTextFieldDelegate* getDelegate() const { return m_delegate; }

    // The string (UTF-8). Setting it puts the cursor at its end and tells the delegate when it changed;
    // the maximum length does not cut a string set here.
    void setString(const char* utf8Text);
    const char* getString() const { return m_utf8.c_str(); }
    void setPlaceHolder(const char* utf8Text);
    const char* getPlaceHolder() const { return m_placeholderUtf8.c_str(); }
    // Characters in the string.
    int getCharCount() const;

    void setColor(const ccColor3B& color); // the text colour (default white)
    const ccColor3B& getColor() const { return m_textColor; }
    void setColorSpaceHolder(const ccColor3B& color); // the placeholder colour (default 127, 127, 127)
    const ccColor3B& getColorSpaceHolder() const { return m_placeholderColor; }
    void setFontSize(float pixels);
    float getFontSize() const { return CCLabelTTF::getFontSize(); }
    void setFontName(const char* fontName);

    // At most this many characters can be typed (0 or less: no limit); typing beyond it is cut.
    void setMaxLength(int characters) { m_maxLength = characters; }
    int getMaxLength() const { return m_maxLength; }
    // The first `characters` characters of text (all of it when `characters` is 0 or less, or when it
    // has no more), counted as the field counts them.
    static QString leftCharacters(const QString& text, int characters);

    // Cursor and selection, in characters from the start (0 to getCharCount()). The selection runs
    // between the anchor and the cursor; it is empty when they meet.
    int getCursorPosition() const;
    int getSelectionStart() const;
    int getSelectionEnd() const;
    void setCursorPosition(int position, bool extendSelection = false);
    // The selected text (UTF-8), empty without a selection.
    std::string getSelectedText() const;

    // The input method's calls, public so that a caller may edit the field directly.
    void insertText(const char* text, int length) override;
    void deleteBackward() override;
    void editingKey(CCIMEEditingKey key, bool extendSelection) override;

    void draw() override;

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void didAttachWithIME() override;
    void didDetachWithIME() override;

private:
    // Grapheme boundaries of the text around a QString index.
    int previousBoundary(int index) const;
    int nextBoundary(int index) const;
    int charactersBefore(int index) const;
    int indexOfCharacter(int characters) const;
    void deleteRange(int from, int to); // QString indices; asks the delegate first
    void replaceSelection(const QString& text);
    void textChanged();
    void rebuildContent();

    CCTextFieldDelegate* m_delegate = nullptr;
    QString m_text;
    std::string m_utf8;
    QString m_placeholder;
    std::string m_placeholderUtf8;
    ccColor3B m_textColor = {255, 255, 255};
    ccColor3B m_placeholderColor = {127, 127, 127};
    int m_maxLength = 0;
    int m_cursor = 0; // QString indices, on grapheme boundaries
    int m_anchor = 0;
};

} // namespace cocos2d
