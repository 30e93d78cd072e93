#pragma once

#include "CCNodeItem.h"

#include <QTimer>

class AnimationClockTimer;

// Reveals textSource one character (UTF-16 unit) per typeDelay milliseconds in typeWriterText, which a
// Text element binds to. Typing starts by itself at set-up (the first event-loop pass after the item
// was made) with the textSource of that moment. After the last character the next timeout stops the
// timer, empties typeWriterText without notifying (a bound Text keeps the whole text) and emits
// typeWriterFinished(); start() then types from the first character again.
//
// The typing timer runs on the animation clock (AnimationClockTimer): its delay has the resolution of
// one frame, follows a fixed step, and pauses with System.pauseGameForObject(). Both renderers type;
// with the cocos renderer the item also has a node in the tree, as every native item.
class TypeWriterItem : public CCNodeItem {
    Q_OBJECT
    Q_PROPERTY(int typeDelay READ typeDelay WRITE setTypeDelay NOTIFY typeDelayChanged)
    Q_PROPERTY(QString textSource READ textSource WRITE setTextSource NOTIFY textSourceChanged)
    Q_PROPERTY(QString typeWriterText READ typeWriterText NOTIFY typeWriterTextChanged)
public:
    explicit TypeWriterItem(QQuickItem* parent = nullptr);

    int typeDelay() const { return m_typeDelay; }
    // Running typing restarts with the new delay; a stopped timer only takes the interval.
    void setTypeDelay(int milliseconds);
    QString textSource() const { return m_textSource; }
    // Typing in progress goes on at the current position in the new text.
    void setTextSource(const QString& text);
    QString typeWriterText() const { return m_typeWriterText; }
    int position() const { return m_position; }

public slots:
    // (Re)starts typing at the current position.
    void start();
    // Stops typing, keeping position and text (only while typing).
    void pause();
    // Stops typing and resets position and text, without notifying (only while typing).
    void stop();

signals:
    void typeDelayChanged();
    void textSourceChanged();
    void typeWriterTextChanged();
    void typeWriterFinished();

private slots:
    void updateTypeWriter();
    void setup();

private:
    bool haveTimer() const;

    int m_typeDelay = 100;
    AnimationClockTimer* m_typingTimer = nullptr;
    int m_position = 0;
    QString m_textSource;
    QString m_typeWriterText;
    QTimer m_setupTimer;
    bool m_setupRan = false;
};
