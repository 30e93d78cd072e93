/*
 * Shows message and text dialogs for QML, passes links to the desktop and purges caches. Both
 * dialog methods take the same path: they disable the main window, use a scripted answer if there
 * is one, otherwise ask canShowDialog() and run a modal box. Whichever branch ran, they end by
 * emitting a finished signal, so a slot connected directly runs before the call returns. The view
 * and the cocos wrapper are held by guarded pointers and tested before use, as either may be gone.
 */
#include "NativeUtils.h"

#include "Cocos2DWrapper.h"
#include "DialogAnswers.h"

#include <cocos2d.h>

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>
#include <QUrlQuery>
#include <QtDebug>

namespace {

// The main window is disabled while a dialog is open: input that reaches it meanwhile (the render
// bridge sends the cocos window's keys and touches to it) is dropped. Qt blocks its own windows for a
// modal dialog, but events sent to a window directly pass that block.
class MainWindowDisabled : public QObject {
public:
    explicit MainWindowDisabled(QWindow* window) : m_window(window) {
        // A null window is allowed; nothing is filtered then.
        if (m_window)
            m_window->installEventFilter(this);
    }
    ~MainWindowDisabled() override {
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected:
    // Returning true ends the delivery of the event. Types not listed, such as resize and expose
    // events, still reach the window, so it can be redrawn behind the dialog.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return true;
        default:
            return false;
        }
    }

private:
    // Guarded because the dialog runs its own event loop, in which the window may be destroyed;
    // the destructor then has no filter to remove.
    QPointer<QWindow> m_window;
};

} // namespace

NativeUtils::NativeUtils(QQuickView* view, QObject* parent) : QObject(parent), m_view(view) {}

void NativeUtils::setCocosWrapper(Cocos2DWrapper* wrapper) {
    m_cocosWrapper = wrapper;
}

void NativeUtils::setDisplaySleepEnabled(bool enabled) {
    // An unchanged value emits nothing, which lets QML bindings on the property settle.
    if (m_displaySleepEnabled == enabled)
        return;
    m_displaySleepEnabled = enabled;
    emit displaySleepEnabledChanged(enabled);
}

// QMessageBox and QInputDialog are widgets and need a QApplication; a plain QGuiApplication is not
// enough. On the offscreen and minimal platforms nobody could close the box, and exec() would wait
// for an answer.
bool NativeUtils::canShowDialog(const QString& title) const {
    const QString platform = QGuiApplication::platformName();
    const char* reason = nullptr;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        reason = "without a widget application";
    else if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        reason = "without a display";
    if (!reason)
        return true;
    qWarning().noquote() << "NativeUtils: WARNING: the dialog" << ('"' + title + '"') << "cannot be shown"
                         << reason << "and no answer is scripted (LUMO_DIALOG_ANSWERS); answering Cancel";
    return false;
}

void NativeUtils::displayMessageBox(const QString& title, const QString& description, int buttons) {
    // Bit 2 decides: buttons = 3 gives 3 & 2 = 2, so OK and Cancel; buttons = 1 gives 0, so OK
    // alone.
    const bool withCancel = (buttons & 2) != 0;
    bool accepted = !withCancel; // a box without Cancel can only be accepted
    // Lives until the method returns, so the window is still disabled while slots connected
    // directly to the finished signal run.
    const MainWindowDisabled disabled(m_view);
    if (DialogAnswers::scripted()) {
        // take() stands left of the ||, so it is called for an OK-only box too, although the
        // result is then true in any case.
        accepted = DialogAnswers::take().accepted || !withCancel;
    } else if (canShowDialog(title)) {
        QMessageBox box;
        box.setWindowModality(Qt::ApplicationModal);
        box.setText(title);
        box.setInformativeText(description);
        box.setStandardButtons(withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        // Compared with Cancel rather than Ok, so a box without a Cancel button counts as accepted
        // however it was closed.
        accepted = box.exec() != QMessageBox::Cancel;
    }
    emit messageBoxFinished(accepted);
}

void NativeUtils::displayTextInput(const QString& title, const QString& description,
                                   const QString& placeholder, const QString& text) {
    const QString prefilled = text.isEmpty() ? placeholder : text;
    bool accepted = false;
    QString entered = prefilled;
    const MainWindowDisabled disabled(m_view);
    if (DialogAnswers::scripted()) {
        const DialogAnswers::Answer answer = DialogAnswers::take();
        accepted = answer.accepted;
        // A scripted answer without a text accepts the prefilled one.
        if (answer.hasText)
            entered = answer.text;
    } else if (canShowDialog(title)) {
        QInputDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setWindowTitle(title);
        dialog.setLabelText(description);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(prefilled);
        accepted = dialog.exec() == QDialog::Accepted;
        entered = dialog.textValue();
    }
    if (!accepted)
        entered = prefilled; // Cancel takes back whatever was typed
    emit textInputFinished(accepted, entered);
}

void NativeUtils::openUrl(const QString& urlString) {
    // The text is parsed leniently, percent-encoded and parsed again, so a blank in a path goes
    // out as %20.
    const QUrl url = QUrl::fromEncoded(QUrl(urlString).toEncoded());
    if (!url.isValid() || url.isEmpty()) {
        qWarning().noquote() << "NativeUtils: WARNING: openUrl() got no valid url:" << urlString;
        return;
    }
    if (!QDesktopServices::openUrl(url))
        qWarning().noquote() << "NativeUtils: WARNING: no program could open the url" << url.toString();
}

void NativeUtils::sendEmail(const QString& to, const QString& subject, const QString& message) {
    QUrl url(QStringLiteral("mailto:") + to);
    QUrlQuery query;
    // Encoded by hand, so that "&", "=", "+" and "#" in the texts stay part of them.
    if (!subject.isEmpty())
        query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    if (!message.isEmpty())
        query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(message)));
    // Replaces the whole query, so one already contained in the recipient text is dropped. A
    // subject "a&b" was added as "a%26b" and therefore stays a single item.
    url.setQuery(query);
    if (!QDesktopServices::openUrl(url))
        qWarning().noquote() << "NativeUtils: WARNING: no mail program could open" << url.toString();
}

void NativeUtils::clearComponentCache() {
    if (m_view && m_view->engine())
        m_view->engine()->clearComponentCache();
}

// The order matters: sprite frames and batch nodes hold references to their textures, and
// purgeCachedData() removes only textures that nothing else holds. Purging first would keep the
// textures of the frames and nodes dropped here.
void NativeUtils::clearCocosTextureCache() {
    if (cocos2d::CCSpriteFrameCache* frames = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCacheIfExists())
        frames->removeUnusedSpriteFrames();
    if (m_cocosWrapper)
        m_cocosWrapper->dropEmptyBatchNodes();
    cocos2d::CCDirector::sharedDirector()->purgeCachedData();
}
