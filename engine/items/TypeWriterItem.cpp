/*
 * Types by timer: each timeout of m_typingTimer moves one unit from m_textSource to
 * m_typeWriterText, with m_position as the shared cursor. setup() makes that timer, so start(),
 * pause() and stop() only warn before it has run.
 */
#include "TypeWriterItem.h"

#include "AnimationClockTimer.h"

#include <QtDebug>

#include <cocos2d.h>

TypeWriterItem::TypeWriterItem(QQuickItem* parent) : CCNodeItem(parent) {
    m_setupTimer.setInterval(0);
    connect(&m_setupTimer, &QTimer::timeout, this, &TypeWriterItem::setup);
    m_setupTimer.start();
}

void TypeWriterItem::setup() {
    m_setupTimer.stop();
    // Set before the node check: a later setTypeDelay() then warns if set-up failed, while one
    // made before set-up stays silent.
    m_setupRan = true;
    if (m_wrapper) {
        createBaseNodeAndAddToParent();
        if (!m_node || !m_node->getParent()) {
            qWarning("TypeWriterItem: The node of this item was not available. The function "
                     "createBaseNodeAndAddToParent() may not be called before.");
            return;
        }
    }
    m_typingTimer = new AnimationClockTimer(this);
    connect(m_typingTimer, &AnimationClockTimer::timeout, this, &TypeWriterItem::updateTypeWriter);
    m_typingTimer->setInterval(m_typeDelay);
    m_typingTimer->start();
}

bool TypeWriterItem::haveTimer() const {
    if (!m_typingTimer)
        qWarning("TypeWriterItem: The timer of this item was not available. The function setup() may not be "
                 "called before from the system.");
    return m_typingTimer != nullptr;
}

void TypeWriterItem::start() {
    if (haveTimer())
        m_typingTimer->start();
}

void TypeWriterItem::pause() {
    if (haveTimer() && m_typingTimer->isActive())
        m_typingTimer->stop();
}

void TypeWriterItem::stop() {
    if (!haveTimer() || !m_typingTimer->isActive())
        return;
    m_typingTimer->stop();
    m_position = 0;
    m_typeWriterText.clear();
}

void TypeWriterItem::setTypeDelay(int milliseconds) {
    if (milliseconds == m_typeDelay)
        return;
    m_typeDelay = milliseconds;
    // A delay given before set-up (a declared value) is what set-up starts the timer with.
    if (m_setupRan && haveTimer()) {
        if (m_typingTimer->isActive()) {
            // Restarted so that the new delay counts in full from now.
            m_typingTimer->stop();
            m_typingTimer->setInterval(milliseconds);
            m_typingTimer->start();
        } else {
            m_typingTimer->setInterval(milliseconds);
        }
    }
    emit typeDelayChanged();
}

void TypeWriterItem::setTextSource(const QString& text) {
    if (text == m_textSource)
        return;
    m_textSource = text;
    emit textSourceChanged();
}

void TypeWriterItem::updateTypeWriter() {
    // Compared with the present source: if it shrinks to 3 units at position 5, the next timeout
    // finishes. With "ab" and a delay of 100, units appear at about 100 and 200 ms and the end
    // comes at about 300.
    if (m_position < m_textSource.size()) {
        m_typeWriterText.append(m_textSource.at(m_position));
        ++m_position;
        emit typeWriterTextChanged();
        return;
    }
    // Everything is reset before the signal, so a slot may call start() to type again from the
    // beginning.
    m_typingTimer->stop();
    m_position = 0;
    m_typeWriterText.clear();
    emit typeWriterFinished();
}
