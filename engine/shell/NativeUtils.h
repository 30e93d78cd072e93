#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QQuickView;
class Cocos2DWrapper;

// The QML context property "nativeUtils": native dialogs, browser and mail links, cache purging.
// GUI thread only.
//
// Dialogs are modal for the player (QMessageBox, QInputDialog; the game's frame loop waits while one
// is open, and the main window takes no input meanwhile) and report through messageBoxFinished /
// textInputFinished once closed. Tests and the headless launcher answer them through DialogAnswers
// (LUMO_DIALOG_ANSWERS); without a display and without scripted answers a dialog is not shown and is answered
// Cancel, with one log line.
//
// Ownership: the view and the cocos wrapper are not owned; either may be null.
class NativeUtils : public QObject {
    Q_OBJECT
    // Stored only: the desktop has no display-sleep control.
    Q_PROPERTY(bool displaySleepEnabled READ displaySleepEnabled WRITE setDisplaySleepEnabled NOTIFY
                   displaySleepEnabledChanged)
public:
    NativeUtils(QQuickView* view, QObject* parent);

    // The render bridge, asked to drop empty batch nodes when the caches are purged.
    void setCocosWrapper(Cocos2DWrapper* wrapper);

    bool displaySleepEnabled() const { return m_displaySleepEnabled; }
    void setDisplaySleepEnabled(bool enabled);

    // Main text title, informative text description; buttons with bit 2 set give OK and Cancel,
    // otherwise OK only.
    Q_INVOKABLE void displayMessageBox(const QString& title, const QString& description = QString(),
                                       int buttons = 1);
    // One-line text input prefilled with text, or with placeholder when text is empty.
    Q_INVOKABLE void displayTextInput(const QString& title, const QString& description = QString(),
                                      const QString& placeholder = QString(),
                                      const QString& text = QString());
    Q_INVOKABLE void openUrl(const QString& urlString);
    // Opens "mailto:" + to with the non-empty subject and message as "subject" and "body".
    Q_INVOKABLE void sendEmail(const QString& to, const QString& subject = QString(),
                               const QString& message = QString());
    Q_INVOKABLE void clearComponentCache();
    // Unused sprite frames and textures go, and the bridge drops batch nodes without sprites.
    Q_INVOKABLE void clearCocosTextureCache();
    // No effect on the desktop.
    Q_INVOKABLE void vibrate() {}

signals:
    void displaySleepEnabledChanged(bool enabled);
    void messageBoxFinished(bool accepted);
    void textInputFinished(bool accepted, const QString& enteredText);

private:
    // true when a real dialog can be shown; otherwise logs why the dialog is answered Cancel.
    bool canShowDialog(const QString& title) const;

    QPointer<QQuickView> m_view;
    QPointer<Cocos2DWrapper> m_cocosWrapper;
    bool m_displaySleepEnabled = false;
};
