/*
 * Keeps m_text, the kit field's string and, with the QML renderer, a painted picture in step.
 * Setters store a value and call refresh(), which pushes it to the field and sizes the item; edits
 * in the field come back through the delegate's signals to setText(), where an equal text ends the
 * loop. Until setup() has made the field, setters only store. Opening and closing hinge on
 * m_inputOpen, which changes before the field is attached or detached, because the detach
 * call-back reads it to tell a close requested here from one that began in the field.
 */
#include "TextInputItem.h"

#include "AbstractCCNodeManager.h"
#include "ItemGeometry.h"
#include "SourcePath.h"
#include "TextFieldDelegateQObject.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtDebug>

#include <cmath>

#include <cocos2d.h>

using namespace cocos2d;

namespace {

ccColor3B rgb(const QColor& c) {
    return ccc3(GLubyte(c.red()), GLubyte(c.green()), GLubyte(c.blue()));
}

bool endsWithTtf(const QString& family) {
    return family.toLower().endsWith(QLatin1String(".ttf"));
}

} // namespace

TextInputItem::TextInputItem(QQuickItem* parent) : CCNodeItem(parent) {
    // A zero interval fires once the event loop runs, by which time QML has assigned the declared
    // properties that setup() reads.
    m_setupTimer.setInterval(0);
    connect(&m_setupTimer, &QTimer::timeout, this, &TextInputItem::setup);
    m_setupTimer.start();
}

// The parentChanged lambda works on m_opacityConnections, which is already destroyed when the base
// destructors run, so the connections must go first. The field is released last, since that may
// delete it.
TextInputItem::~TextInputItem() {
    // The base classes' destructors take the item out of its parent: nothing may follow that here.
    for (const QMetaObject::Connection& connection : std::as_const(m_opacityConnections))
        disconnect(connection);
    if (m_textField) {
        // No call-backs into this half-destroyed item; the field leaves the input method with it.
        m_textField->setDelegate(nullptr);
        m_textField->detachWithIME();
        m_textField->release();
        m_textField = nullptr;
    }
}

void TextInputItem::setText(const QString& given) {
    // Cut before comparing: with a maximum of 3, "abcd" becomes "abc" and causes no signal if that
    // is already the text.
    const QString text = CCTextFieldTTF::leftCharacters(given, m_maximumLength);
    if (text == m_text)
        return;
    // Must be stored before refresh(), which reads it; a report of the same text by the field then
    // stops at the comparison above.
    m_text = text;
    refresh();
    emit textChanged();
}

void TextInputItem::setPlaceholderText(const QString& text) {
    if (text == m_placeholderText)
        return;
    m_placeholderText = text;
    // refresh() does not pass on the placeholder, so it is handed over here; before set-up the
    // stored value is used when the field is created.
    if (m_textField)
        m_textField->setPlaceHolder(text.toUtf8().constData());
    refresh();
    emit placeholderTextChanged();
}

void TextInputItem::setFont(const QFont& font) {
    if (font == m_font)
        return;
    m_font = font;
    refresh();
    emit fontChanged();
}

void TextInputItem::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    refresh();
    emit colorChanged();
}

void TextInputItem::setPlaceholderColor(const QColor& color) {
    if (color == m_placeholderColor)
        return;
    m_placeholderColor = color;
    refresh();
    emit placeholderColorChanged();
}

void TextInputItem::setMaximumLength(int characters) {
    if (characters == m_maximumLength)
        return;
    if (characters < 1) {
        qWarning("TextInputItem: maximumLength must be at least 1, %d was ignored.", characters);
        return;
    }
    m_maximumLength = characters;
    if (m_textField)
        m_textField->setMaxLength(characters);
    // Cuts the present text to the new limit; a text that still fits returns early without a
    // signal.
    setText(m_text);
    emit maximumLengthChanged();
}

void TextInputItem::setInputOpen(bool open) {
    if (open == m_inputOpen)
        return;
    m_inputOpen = open;
    repaint(); // the caret
    emit inputOpenChanged();
}

void TextInputItem::repaint() {
    if (qmlRenderer()) {
        // A null picture is what makes updatePaintNode() paint and upload again; update() alone
        // would show the old texture.
        m_painted = QImage();
        update();
    }
}

void TextInputItem::openSoftwareInputPanel() {
    if (m_inputOpen)
        closeSoftwareInputPanel();
    // Tested again because a slot on inputOpenChanged() may have reopened the field during the
    // close above.
    if (!m_textField || m_inputOpen)
        return;
    // Set before attaching, so call-backs during the attach see the field as open; a refused
    // attach takes it back.
    setInputOpen(true);
    m_lineFeedTyped = false;
    if (!m_textField->attachWithIME()) {
        setInputOpen(false);
        return;
    }
    if (qmlRenderer()) {
        if (window() && window()->activeFocusItem() != this)
            m_focusBefore = window()->activeFocusItem();
        forceActiveFocus();
        if (QGuiApplication::inputMethod()) {
            // The input method caches whether the item accepts text, so it has to query ImEnabled,
            // answered from m_inputOpen, before the panel is shown.
            QGuiApplication::inputMethod()->update(Qt::ImEnabled);
            QGuiApplication::inputMethod()->show();
        }
    }
}

void TextInputItem::closeSoftwareInputPanel() {
    if (!m_textField || !m_inputOpen)
        return;
    // Must precede the detach: itemTextInputFinished() then finds the input closed, so it neither
    // closes again nor emits accepted().
    setInputOpen(false);
    m_textField->detachWithIME();
    if (!qmlRenderer())
        return;
    if (QGuiApplication::inputMethod()) {
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
        QGuiApplication::inputMethod()->hide();
    }
    // The keys go back to the item that had them (a game window steering a player).
    if (hasActiveFocus() && m_focusBefore)
        m_focusBefore->forceActiveFocus();
    // Cleared even if the focus had already gone elsewhere; in that case it is not pulled back,
    // and a later opening records its own item.
    m_focusBefore = nullptr;
}

void TextInputItem::itemTextInputStarted() {
    if (m_textField)
        itemUpdateText(QString::fromUtf8(m_textField->getString()));
}

void TextInputItem::itemTextInputFinished(bool ok, const QString& enteredText) {
    // Takes the final text first, so that a slot on accepted() reads what was entered.
    itemUpdateText(enteredText);
    // Copied and cleared before closing, because closing detaches the field and can lead back into
    // this method. For Return the path is: itemInsertText() sets the flag, the field detaches
    // while m_inputOpen is still true, the panel closes, and accepted() follows once.
    const bool lineFeed = m_lineFeedTyped;
    m_lineFeedTyped = false;
    if (ok && m_inputOpen) {
        closeSoftwareInputPanel();
        // Only Return accepts: losing the input to another field closes without it.
        if (lineFeed)
            emit accepted();
    }
}

void TextInputItem::itemInsertText(const QString& text, int) {
    // Only a lone line feed counts as Return; a longer text that contains one does not set the
    // flag.
    if (text == QLatin1String("\n"))
        m_lineFeedTyped = true;
}

void TextInputItem::itemDeleteText(const QString&, int) {}

void TextInputItem::itemUpdateText(const QString& enteredText) {
    setText(enteredText);
}

double TextInputItem::sceneScale() const {
    const double s = ItemGeometry::sceneScale(const_cast<TextInputItem*>(this));
    // Callers divide by this value, so zero, NaN and infinity all become 1.
    return s > 0 && std::isfinite(s) ? s : 1;
}

int TextInputItem::resolvedPixelSize() const {
    // QFont::pixelSize() is -1 for a font given in points; QFontInfo gives the pixel size for both
    // kinds.
    return QFontInfo(m_font).pixelSize();
}

// A family ending in .ttf, in either letter case, is a font file and becomes a path. Any other is
// a font name, with a suffix for bold weights: "Serif" in bold gives "Serif-Bold".
QByteArray TextInputItem::fontName() const {
    QString family = m_font.family();
    if (endsWithTtf(family))
        return SourcePath::forObject(this, family).toUtf8();
    if (CCLabelTTF::isBoldWeight(m_font.weight()))
        family += QLatin1String("-Bold");
    return family.toUtf8();
}

void TextInputItem::setup() {
    m_setupTimer.stop();
    if (!qmlRenderer()) {
        createBaseNodeAndAddToParent();
        if (!m_node || !m_node->getParent()) {
            qWarning("TextInputItem: The node of this item was not available. The function "
                     "createBaseNodeAndAddToParent() may not be called before.");
            // Without a node no field is made: m_textField stays null, so setters go on storing
            // values and opening does nothing.
            return;
        }
    } else {
        // Qt calls updatePaintNode() only with the first flag, and delivers input-method events
        // only with the second.
        setFlag(ItemHasContents, true);
        setFlag(ItemAcceptsInputMethod, true);
    }
    followOpacityAncestors();

    const double s = sceneScale();
    const int pixelSize = m_font.pixelSize() != -1 ? m_font.pixelSize() : resolvedPixelSize();
    m_textField = CCTextFieldTTF::textFieldWithPlaceHolder(m_placeholderText.toUtf8().constData(),
                                                           fontName().constData(), float(pixelSize * s));
    if (!m_textField)
        return;
    // The factory returns an autoreleased object. This reference keeps it alive until the
    // destructor, also with the QML renderer, where no node holds it.
    m_textField->retain();
    // Cocos anchors count from the bottom left, so (0, 1) is the top left corner, the origin of a
    // Qt item.
    m_textField->setAnchorPoint(ccp(0, 1));
    m_textField->setMaxLength(m_maximumLength);
    // False leaves the field in its node on detach, so it can be opened again. The item, as
    // QObject parent, deletes the delegate.
    m_delegate = new TextFieldDelegateQObject(this, false);
    connect(m_delegate, &TextFieldDelegateQObject::textInputStarted, this,
            &TextInputItem::itemTextInputStarted);
    connect(m_delegate, &TextFieldDelegateQObject::textInputFinished, this,
            &TextInputItem::itemTextInputFinished);
    connect(m_delegate, &TextFieldDelegateQObject::insertText, this, &TextInputItem::itemInsertText);
    connect(m_delegate, &TextFieldDelegateQObject::deleteText, this, &TextInputItem::itemDeleteText);
    connect(m_delegate, &TextFieldDelegateQObject::updateText, this, &TextInputItem::itemUpdateText);
    m_textField->setDelegate(m_delegate);
    if (m_node)
        m_node->addChild(m_textField);
    connect(this, &QQuickItem::widthChanged, this, &TextInputItem::itemSizeChanged);
    connect(this, &QQuickItem::heightChanged, this, &TextInputItem::itemSizeChanged);
    // The size given so far has to be recorded as the minimum before refresh() replaces it with a
    // computed one.
    m_givenWidth = width();
    m_givenHeight = height();
    refresh();
}

void TextInputItem::refresh() {
    if (!m_textField)
        return;
    m_textField->setColorSpaceHolder(rgb(m_placeholderColor));
    m_textField->setColor(rgb(m_color));
    // The field renders at scene pixels and is scaled back. With scale 2 and a 20 pixel font it
    // uses size 40 and scale 0.5; a content of 100 by 48 then measures 50 by 24 item units. A
    // given width of 80 would be kept, and a given height of 0 would become 24.
    const double s = sceneScale();
    m_textField->setFontName(fontName().constData());
    m_textField->setFontSize(float(s * resolvedPixelSize()));
    m_textField->setString(m_text.toUtf8().constData());
    m_textField->setScale(float(1 / s));
    const CCSize size = m_textField->getContentSize();
    const double w = size.width / s;
    const double h = size.height / s;
    // setSize() emits the size signals at once. The flag keeps itemSizeChanged() from storing the
    // computed size as the given one, after which the item could no longer shrink with its text.
    m_resizing = true;
    if (m_givenWidth > 0 && m_givenWidth > w)
        setSize(QSizeF(m_givenWidth, m_givenHeight > 0 ? m_givenHeight : h));
    else
        setSize(QSizeF(w, h));
    m_resizing = false;
    itemOpacityChanged();
    repaint();
}

void TextInputItem::itemSizeChanged() {
    if (!m_textField)
        return;
    if (!m_resizing) {
        m_givenWidth = width();
        m_givenHeight = height();
    }
    // Compares the same float that refresh() passed to the field, so a difference means that scale
    // or font changed. If neither did, the new minimum waits for the next refresh().
    if (float(sceneScale() * resolvedPixelSize()) != m_textField->getFontSize())
        refresh();
}

void TextInputItem::followOpacityAncestors() {
    for (const QMetaObject::Connection& connection : std::as_const(m_opacityConnections))
        disconnect(connection);
    m_opacityConnections.clear();
    // Opacity multiplies down the item tree, but opacityChanged comes only from the item whose own
    // value changed, so the whole chain up to the root is watched. The old connections are dropped
    // first, so none doubles or stays with a former ancestor.
    for (QQuickItem* item = this; item; item = item->parentItem()) {
        m_opacityConnections << connect(item, &QQuickItem::opacityChanged, this,
                                        &TextInputItem::itemOpacityChanged);
        m_opacityConnections << connect(item, &QQuickItem::parentChanged, this, [this] {
            followOpacityAncestors();
            itemOpacityChanged();
        });
    }
}

void TextInputItem::itemOpacityChanged() {
    // With the QML renderer there is no node, and the scene graph applies the opacity itself.
    if (!m_node || !m_textField)
        return;
    const double opacity = AbstractCCNodeManager::effectiveOpacity(this);
    // Truncates: an opacity of 0.5 gives 127.5 and so 127; 1 gives 255.
    m_textField->setOpacity(GLubyte(int(opacity * 255) & 0xff));
    // A nearly transparent node is hidden altogether. It is shown again only if the item itself is
    // visible, so opacity does not undo a hidden state.
    if (opacity <= 0.01) {
        if (m_node->getIsVisible())
            m_node->setIsVisible(false);
    } else if (isVisible() && !m_node->getIsVisible()) {
        m_node->setIsVisible(true);
    }
}

// Qt calls this on the render thread while the GUI thread waits, so the members can be read and
// m_painted written without a lock.
QSGNode* TextInputItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    const CCLabelContent* content = m_textField ? m_textField->getContent() : nullptr;
    const CCSize size = content ? content->pixelSize() : CCSizeZero;
    // Rounded up so that a fractional last column or row is not cut off: 100.3 becomes 101.
    const int w = int(std::ceil(size.width));
    const int h = int(std::ceil(size.height));
    if (!content || w <= 0 || h <= 0 || !window()) {
        delete oldNode;
        return nullptr;
    }
    // The cast holds because the only nodes returned below come from createImageNode().
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (!node)
        node = window()->createImageNode();
    if (m_painted.isNull()) {
        m_painted = QImage(w, h, QImage::Format_RGBA8888_Premultiplied);
        m_painted.fill(Qt::transparent);
        QPainter painter(&m_painted);
        content->paint(painter);
        painter.end();
        node->setTexture(window()->createTextureFromImage(m_painted));
        // The node then deletes the previous texture when a repaint sets a new one, and the last
        // one with itself.
        node->setOwnsTexture(true);
    }
    const double s = sceneScale();
    // The picture is in scene pixels, the rectangle in item units: 101 pixels at scale 2 cover
    // 50.5 units.
    node->setRect(QRectF(0, 0, w / s, h / s));
    node->setFiltering(QSGTexture::Linear);
    return node;
}

void TextInputItem::keyPressEvent(QKeyEvent* event) {
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    // With the cocos renderer the kit window edits the field; these are the copies sent to QML.
    if (!qmlRenderer() || !m_inputOpen || !m_textField || ime->attachedDelegate() != m_textField) {
        event->ignore();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Backspace:
        ime->dispatchDeleteBackward();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return travels as inserted text, which is how itemInsertText() learns of it before the
        // field detaches.
        ime->dispatchInsertText("\n", 1);
        break;
    case Qt::Key_Delete:
        ime->dispatchEditingKey(kCCIMEKeyDeleteForward, false);
        break;
    case Qt::Key_Left:
        ime->dispatchEditingKey(kCCIMEKeyLeft, shift);
        break;
    case Qt::Key_Right:
        ime->dispatchEditingKey(kCCIMEKeyRight, shift);
        break;
    case Qt::Key_Home:
        ime->dispatchEditingKey(kCCIMEKeyHome, shift);
        break;
    case Qt::Key_End:
        ime->dispatchEditingKey(kCCIMEKeyEnd, shift);
        break;
    default:
        // Checked before the printable branch, which turns away Ctrl and Alt combinations so that
        // shortcuts stay with other items.
        if (event->matches(QKeySequence::SelectAll)) {
            ime->dispatchEditingKey(kCCIMEKeySelectAll, false);
        } else if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
                   !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The dispatcher takes a length in bytes, not characters: "é" is one character but two
            // bytes.
            const QByteArray utf8 = event->text().toUtf8();
            ime->dispatchInsertText(utf8.constData(), int(utf8.size()));
        } else {
            // Returns without accepting, so keys such as Escape pass on to the parent item.
            event->ignore();
            return;
        }
    }
    event->accept();
    repaint(); // the cursor may have moved
}

void TextInputItem::inputMethodEvent(QInputMethodEvent* event) {
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    if (!qmlRenderer() || !m_inputOpen || !m_textField || ime->attachedDelegate() != m_textField) {
        event->ignore();
        return;
    }
    // Only committed text edits the field; a composition in progress is not shown.
    if (!event->commitString().isEmpty()) {
        const QByteArray utf8 = event->commitString().toUtf8();
        ime->dispatchInsertText(utf8.constData(), int(utf8.size()));
    }
    event->accept();
    repaint();
}

QVariant TextInputItem::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        // Has to follow m_inputOpen, as opening and closing make the input method ask for it
        // again.
        return m_inputOpen;
    case Qt::ImHints:
        return int(Qt::ImhNoPredictiveText);
    case Qt::ImSurroundingText:
        return m_text;
    case Qt::ImCursorPosition:
        return m_textField ? m_textField->getCursorPosition() : 0;
    case Qt::ImCursorRectangle:
        return QRectF(0, 0, 1, height());
    default:
        return QQuickItem::inputMethodQuery(query);
    }
}

// The two excepted reasons leave the field open while its window is inactive or a popup has the
// keys.
void TextInputItem::focusOutEvent(QFocusEvent* event) {
    QQuickItem::focusOutEvent(event);
    // Focus moving to another item closes the field; the window losing focus does not.
    if (qmlRenderer() && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason)
        closeSoftwareInputPanel();
}
