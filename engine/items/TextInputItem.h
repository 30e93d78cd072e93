#pragma once

#include "CCNodeItem.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QTimer>

namespace cocos2d {
class CCTextFieldTTF;
}
class TextFieldDelegateQObject;

// A one-line text field on the kit's CCTextFieldTTF: it shows text (or placeholderText in
// placeholderColor while text is empty) in font and color (alpha unused), and, once opened with
// openSoftwareInputPanel(), takes typed text, the input method's committed text and the editing keys
// (Backspace, Delete, Left, Right, Home, End, Shift to select, Ctrl+A) until Return (which emits
// accepted() and closes it), closeSoftwareInputPanel() (no accepted()), or another field opening (no
// accepted()). text follows every edit, whether or not the field is drawn; what is typed is never
// logged. maximumLength (characters as a reader counts them, default 32767) cuts what is typed or
// committed, a text set from outside, and the text when it is lowered.
//
// Size: the item's width and height given from outside act as the minimum: a text narrower than the
// given width keeps the given size (a given height of 0 takes the text's), a wider one sizes the item
// to the text. Without a given width the item takes the size of what it shows. Sizes are the item's
// own units; the field renders at the pixel size of the item's scene scale.
//
// Set-up runs at the first event-loop pass after construction. With the cocos renderer the field is a
// child of the item's node and the kit window delivers the keys and text; with the QML renderer the
// item paints the same field itself and takes Qt's key and input-method events while open.
class TextInputItem : public CCNodeItem {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(
        QString placeholderText READ placeholderText WRITE setPlaceholderText NOTIFY placeholderTextChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor placeholderColor READ placeholderColor WRITE setPlaceholderColor NOTIFY
                   placeholderColorChanged)
    Q_PROPERTY(int maximumLength READ maximumLength WRITE setMaximumLength NOTIFY maximumLengthChanged)
    Q_PROPERTY(bool inputOpen READ inputOpen NOTIFY inputOpenChanged)
public:
    explicit TextInputItem(QQuickItem* parent = nullptr);
    ~TextInputItem() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    QString placeholderText() const { return m_placeholderText; }
    void setPlaceholderText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor& color);
    int maximumLength() const { return m_maximumLength; }
    // At least 1; a smaller value is refused with a warning.
    void setMaximumLength(int characters);
    // True while the field takes input.
    bool inputOpen() const { return m_inputOpen; }

    // Opens the field for input (an open field is closed and opened again); nothing before set-up.
    Q_INVOKABLE void openSoftwareInputPanel();
    // Closes an open field; text keeps what was typed; no accepted().
    Q_INVOKABLE void closeSoftwareInputPanel();

    // The field (null before set-up).
    cocos2d::CCTextFieldTTF* textField() const { return m_textField; }

signals:
    void textChanged();
    void placeholderTextChanged();
    void fontChanged();
    void colorChanged();
    void placeholderColorChanged();
    void maximumLengthChanged();
    void inputOpenChanged();
    void accepted();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusOutEvent(QFocusEvent* event) override;

private slots:
    void itemSizeChanged();
    void itemOpacityChanged();
    void itemTextInputStarted();
    void itemTextInputFinished(bool accepted, const QString& enteredText);
    void itemInsertText(const QString& text, int length);
    void itemDeleteText(const QString& delText, int length);
    void itemUpdateText(const QString& enteredText);
    void setup();

private:
    void refresh();
    // The item's and every ancestor's opacity changes reach itemOpacityChanged; a new parent of the
    // item or of an ancestor makes the connections follow the new ancestors and takes their opacity.
    void followOpacityAncestors();
    void setInputOpen(bool open);
    // The QML renderer paints the field again (it changed without a text change: caret, selection).
    void repaint();
    // Absolute horizontal scale of the item's scene transform (1 when it is 0).
    double sceneScale() const;
    int resolvedPixelSize() const;
    QByteArray fontName() const;
    bool qmlRenderer() const { return !m_wrapper; }

    QString m_text;
    QString m_placeholderText;
    QFont m_font;
    QColor m_color = QColor(255, 255, 255, 255);
    QColor m_placeholderColor = QColor(127, 127, 127, 127);
    int m_maximumLength = 32767;
    bool m_inputOpen = false;
    cocos2d::CCTextFieldTTF* m_textField = nullptr; // one reference held
    TextFieldDelegateQObject* m_delegate = nullptr;
    double m_givenWidth = 0;
    double m_givenHeight = 0;
    bool m_resizing = false;
    bool m_lineFeedTyped = false; // Return ended the input: the detach that follows accepts
    QTimer m_setupTimer;
    QList<QMetaObject::Connection> m_opacityConnections;
    QImage m_painted;                   // the QML renderer's picture of the field
    QPointer<QQuickItem> m_focusBefore; // QML renderer: had the keys before the field opened
};
