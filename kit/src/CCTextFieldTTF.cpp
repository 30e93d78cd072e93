/*
 * Implements an editable one-line text field that renders itself as label content. m_text holds
 * the text and m_utf8 its UTF-8 copy; m_cursor and m_anchor are UTF-16 indices that enclose the
 * selection, which is empty when they are equal, while the public position calls count graphemes
 * and convert. Typed input and deletions are first offered to the delegate, which can take them
 * over by returning true. Changes to the text end in textChanged, which updates the copy, rebuilds
 * the picture and notifies the delegate.
 */
#include "CCTextFieldTTF.h"

#include "CCTextFieldDelegate.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {

QColor qColor(const ccColor3B& c) {
    return QColor(c.r, c.g, c.b);
}

// What the field shows: its text (or placeholder), and while attached the selection and the caret.
class TextFieldContent : public CCLabelContent {
public:
    TextFieldContent(const QString& shown, const QFont& font, const QColor& colour, bool caret,
                     int caretIndex, int selectionFrom, int selectionTo)
        : m_shown(shown), m_font(font), m_colour(colour), m_caret(caret) {
        // Everything is measured once here, so paint works from stored numbers. The indices passed
        // in are UTF-16 offsets into the shown string.
        const QFontMetricsF metrics(m_font);
        // The caret grows with the font: 28 pixels give a width of 2, and small fonts keep at
        // least 1.
        m_caretWidth = std::max(1.0, std::round(m_font.pixelSize() / 14.0));
        // The caret width is the minimum, so an empty field still has room to show it.
        m_size = CCSize(float(std::ceil(std::max(metrics.horizontalAdvance(m_shown), m_caretWidth))),
                        float(std::ceil(metrics.height())));
        m_ascent = metrics.ascent();
        // A caret behind the last character is pulled back inside the picture: with a width of 50
        // and a caret of 2 it sits at 48, not at 50 where it would be cut off.
        m_caretX = std::min(metrics.horizontalAdvance(m_shown.left(caretIndex)), m_size.width - m_caretWidth);
        // For an empty selection both edges stay 0, which paint takes as nothing to highlight.
        if (selectionTo > selectionFrom) {
            m_selectionX0 = metrics.horizontalAdvance(m_shown.left(selectionFrom));
            m_selectionX1 = metrics.horizontalAdvance(m_shown.left(selectionTo));
        }
    }
    CCSize pixelSize() const override { return m_size; }
    void paint(QPainter& painter) const override {
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (m_selectionX1 > m_selectionX0) {
            QColor selection = m_colour;
            // Painted translucent and before the text, so the glyphs stay readable on top.
            selection.setAlpha(96);
            painter.fillRect(QRectF(m_selectionX0, 0, m_selectionX1 - m_selectionX0, m_size.height),
                             selection);
        }
        painter.setFont(m_font);
        painter.setPen(m_colour);
        painter.drawText(QPointF(0, m_ascent), m_shown);
        if (m_caret)
            painter.fillRect(QRectF(m_caretX, 0, m_caretWidth, m_size.height), m_colour);
    }

private:
    QString m_shown;
    QFont m_font;
    QColor m_colour;
    bool m_caret;
    CCSize m_size;
    qreal m_ascent = 0;
    qreal m_caretWidth = 1;
    qreal m_caretX = 0;
    qreal m_selectionX0 = 0;
    qreal m_selectionX1 = 0;
};

// Line breaks end the input and other control characters are never shown: keep printable text only.
QString printable(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // Tests single UTF-16 units; both halves of a surrogate pair are far above 0x20, so such
        // characters pass through whole.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            result.append(c);
    }
    return result;
}

// Counts characters as a reader sees them: a letter followed by a combining accent is 1. The
// finder returns -1 past the end, which also makes an empty string 0.
int graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() > 0)
        ++n;
    return n;
}

} // namespace

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                         float fontSizePixels) {
    CCTextFieldTTF* field = new CCTextFieldTTF();
    if (!field->initWithPlaceHolder(placeholder, fontName, fontSizePixels)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName,
                                         float fontSizePixels) {
    if (!initWithString("", CCSizeZero, CCTextAlignmentLeft, fontName, fontSizePixels))
        return false;
    m_placeholderUtf8 = placeholder ? placeholder : "";
    m_placeholder = QString::fromStdString(m_placeholderUtf8);
    rebuildContent();
    return true;
}

CCTextFieldTTF::~CCTextFieldTTF() = default;

// Replaces the whole text, drops the selection and puts the cursor at the end. The length limit is
// not applied and the delegate is not asked, only notified; setting the same text again changes
// nothing, not even the cursor.
void CCTextFieldTTF::setString(const char* utf8Text) {
    const std::string text = utf8Text ? utf8Text : "";
    if (text == m_utf8)
        return;
    m_text = QString::fromStdString(text);
    m_cursor = m_anchor = int(m_text.size());
    textChanged();
}

void CCTextFieldTTF::setPlaceHolder(const char* utf8Text) {
    m_placeholderUtf8 = utf8Text ? utf8Text : "";
    m_placeholder = QString::fromStdString(m_placeholderUtf8);
    rebuildContent();
}

int CCTextFieldTTF::getCharCount() const {
    return graphemeCount(m_text);
}

// The colour is painted into the content, so a new one needs a rebuild.
void CCTextFieldTTF::setColor(const ccColor3B& color) {
    if (color.r == m_textColor.r && color.g == m_textColor.g && color.b == m_textColor.b)
        return;
    m_textColor = color;
    rebuildContent();
}

void CCTextFieldTTF::setColorSpaceHolder(const ccColor3B& color) {
    if (color.r == m_placeholderColor.r && color.g == m_placeholderColor.g && color.b == m_placeholderColor.b)
        return;
    m_placeholderColor = color;
    rebuildContent();
}

void CCTextFieldTTF::setFontSize(float pixels) {
    if (pixels == getFontSize())
        return;
    CCLabelTTF::setFontSize(pixels);
    rebuildContent();
}

void CCTextFieldTTF::setFontName(const char* fontName) {
    CCLabelTTF::setFontName(fontName);
    rebuildContent();
}

// Moves by whole graphemes, so the cursor does not land inside a surrogate pair or between a
// letter and its accent. At the start the finder reports -1, which becomes 0.
int CCTextFieldTTF::previousBoundary(int index) const {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
    finder.setPosition(index);
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : int(previous);
}

int CCTextFieldTTF::nextBoundary(int index) const {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
    finder.setPosition(index);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? int(m_text.size()) : int(next);
}

int CCTextFieldTTF::charactersBefore(int index) const {
    return graphemeCount(m_text.left(index));
}

// Converts a character count to an index by walking from the start: with a letter, an emoji of two
// units and another letter, 2 characters give index 3. Counts beyond the text stop at its end.
int CCTextFieldTTF::indexOfCharacter(int characters) const {
    int index = 0;
    for (int i = 0; i < characters && index < m_text.size(); ++i)
        index = nextBoundary(index);
    return index;
}

int CCTextFieldTTF::getCursorPosition() const {
    return charactersBefore(m_cursor);
}

int CCTextFieldTTF::getSelectionStart() const {
    return charactersBefore(std::min(m_cursor, m_anchor));
}

int CCTextFieldTTF::getSelectionEnd() const {
    return charactersBefore(std::max(m_cursor, m_anchor));
}

// Negative positions become 0 and large ones the end. Extending leaves the anchor in place, so the
// selection runs from there to the new cursor.
void CCTextFieldTTF::setCursorPosition(int position, bool extendSelection) {
    m_cursor = indexOfCharacter(std::max(0, position));
    if (!extendSelection)
        m_anchor = m_cursor;
    rebuildContent();
}

std::string CCTextFieldTTF::getSelectedText() const {
    const int from = std::min(m_cursor, m_anchor);
    return m_text.mid(from, std::max(m_cursor, m_anchor) - from).toStdString();
}

// Takes input up to the first line feed and discards what follows it: "ab\ncd" inserts "ab", then
// offers the line feed to the delegate, and the field detaches from the input method unless the
// delegate returns true.
void CCTextFieldTTF::insertText(const char* text, int length) {
    if (!text || length <= 0)
        return;
    const QString input = QString::fromUtf8(text, length);
    const qsizetype lineFeed = input.indexOf(QLatin1Char('\n'));
    const QString before = printable(lineFeed >= 0 ? input.left(lineFeed) : input);
    if (!before.isEmpty()) {
        const QByteArray utf8 = before.toUtf8();
        // True from the delegate means it has dealt with the text, so the field's own insertion is
        // skipped.
        if (!m_delegate || !m_delegate->onTextFieldInsertText(this, utf8.constData(), int(utf8.size())))
            replaceSelection(before);
    }
    if (lineFeed < 0)
        return;
    if (m_delegate && m_delegate->onTextFieldInsertText(this, "\n", 1))
        return;
    detachWithIME();
}

// A count of zero or less means no limit and returns the whole text, which is why replaceSelection
// handles a lack of room itself and does not pass 0.
QString CCTextFieldTTF::leftCharacters(const QString& text, int characters) {
    if (characters <= 0)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < characters && end >= 0 && end < text.size(); ++i)
        end = finder.toNextBoundary();
    return end < 0 ? text : text.left(end);
}

void CCTextFieldTTF::replaceSelection(const QString& text) {
    const int from = std::min(m_cursor, m_anchor);
    const int to = std::max(m_cursor, m_anchor);
    QString inserted = text;
    if (m_maxLength > 0) {
        // Room is counted as if the selection were already gone: a limit of 5 and "hello" with two
        // letters selected leave room for 2.
        const int room = m_maxLength - graphemeCount(m_text.left(from) + m_text.mid(to));
        if (room <= 0)
            inserted.clear();
        else
            inserted = leftCharacters(inserted, room);
    }
    // When nothing fits but a selection exists, the selection is still removed.
    if (inserted.isEmpty() && from == to)
        return;
    m_text.replace(from, to - from, inserted);
    m_cursor = m_anchor = from + int(inserted.size());
    textChanged();
}

void CCTextFieldTTF::deleteBackward() {
    if (m_cursor != m_anchor)
        deleteRange(std::min(m_cursor, m_anchor), std::max(m_cursor, m_anchor));
    else if (m_cursor > 0)
        deleteRange(previousBoundary(m_cursor), m_cursor);
}

// Serves both delete directions through one delegate callback. The text is handed over as UTF-8
// before it goes, and true from the delegate keeps it in place.
void CCTextFieldTTF::deleteRange(int from, int to) {
    const QByteArray deleted = m_text.mid(from, to - from).toUtf8();
    if (m_delegate && m_delegate->onTextFieldDeleteBackward(this, deleted.constData(), int(deleted.size())))
        return;
    m_text.remove(from, to - from);
    m_cursor = m_anchor = from;
    textChanged();
}

// Deleting forward and selecting all finish inside the switch; the movement keys only choose a new
// cursor and share the code after it. With the anchor at 1 and the cursor at 3, Left moves both to
// 1, while extending moves only the cursor, to 2.
void CCTextFieldTTF::editingKey(CCIMEEditingKey key, bool extendSelection) {
    const bool selection = m_cursor != m_anchor;
    int cursor = m_cursor;
    switch (key) {
    case kCCIMEKeyDeleteForward:
        if (selection)
            deleteRange(std::min(m_cursor, m_anchor), std::max(m_cursor, m_anchor));
        else if (m_cursor < m_text.size())
            deleteRange(m_cursor, nextBoundary(m_cursor));
        return;
    case kCCIMEKeySelectAll:
        m_anchor = 0;
        m_cursor = int(m_text.size());
        rebuildContent();
        return;
    case kCCIMEKeyLeft:
        // Without Shift a selection collapses to its start.
        cursor = selection && !extendSelection ? std::min(m_cursor, m_anchor) : previousBoundary(m_cursor);
        break;
    case kCCIMEKeyRight:
        cursor = selection && !extendSelection ? std::max(m_cursor, m_anchor) : nextBoundary(m_cursor);
        break;
    case kCCIMEKeyHome:
        cursor = 0;
        break;
    case kCCIMEKeyEnd:
        cursor = int(m_text.size());
        break;
    }
    m_cursor = cursor;
    if (!extendSelection)
        m_anchor = m_cursor;
    rebuildContent();
}

// The delegate's answer is inverted: true from it refuses the attachment, and canDetachWithIME
// treats detaching alike.
bool CCTextFieldTTF::canAttachWithIME() {
    return !m_delegate || !m_delegate->onTextFieldAttachWithIME(this);
}

bool CCTextFieldTTF::canDetachWithIME() {
    return !m_delegate || !m_delegate->onTextFieldDetachWithIME(this);
}

void CCTextFieldTTF::didAttachWithIME() {
    rebuildContent(); // the caret
}

void CCTextFieldTTF::didDetachWithIME() {
    // A selection is painted whether or not the field is attached, so it has to be collapsed here
    // or it would stay highlighted.
    m_anchor = m_cursor;
    rebuildContent();
}

// The delegate is called last, so that it finds the UTF-8 copy and the picture already up to date.
void CCTextFieldTTF::textChanged() {
    m_utf8 = m_text.toStdString();
    rebuildContent();
    if (m_delegate)
        m_delegate->onTextFieldTextChanged(this);
}

void CCTextFieldTTF::rebuildContent() {
    if (!qGuiApp) {
        CCLabelTTF::setString(m_utf8.c_str()); // the label logs that text needs Qt Gui
        return;
    }
    // Cursor and anchor refer to m_text, so they are passed as 0 with the placeholder: the caret
    // then stands at its start and nothing is highlighted.
    const bool showPlaceholder = m_text.isEmpty();
    const bool attached = isAttachedWithIME();
    const int from = std::min(m_cursor, m_anchor);
    const int to = std::max(m_cursor, m_anchor);
    setContent(std::make_shared<TextFieldContent>(
        showPlaceholder ? m_placeholder : m_text, fontFor(getFontName(), getFontSize()),
        qColor(showPlaceholder ? m_placeholderColor : m_textColor), attached, showPlaceholder ? 0 : m_cursor,
        showPlaceholder ? 0 : from, showPlaceholder ? 0 : to));
}

void CCTextFieldTTF::draw() {
    // True from the delegate means it has done the drawing, and the label's own is skipped.
    if (m_delegate && m_delegate->onDraw(this))
        return;
    CCLabelTTF::draw();
}

} // namespace cocos2d
