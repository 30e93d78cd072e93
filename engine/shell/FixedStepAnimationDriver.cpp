/*
 * Keeps a summed animation time that only advance moves, and hands it to Qt through elapsed as the
 * current time of the animation clock. An event filter on the followed window notes when a press
 * begins and ends in that time. Each advance then sends the grabbing item and its ancestors the
 * timer events that have fallen due since the press.
 */
#include "FixedStepAnimationDriver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimerEvent>

#include <algorithm>

#include <cmath>

FixedStepAnimationDriver::FixedStepAnimationDriver(QObject* parent) : QAnimationDriver(parent) {
    m_keepAlive = new KeepAlive(this);
    m_keepAlive->start();
}

FixedStepAnimationDriver::~FixedStepAnimationDriver() {
    m_keepAlive->stop();
}

void FixedStepAnimationDriver::advance(double dtSeconds) {
    m_elapsedMs += dtSeconds * 1000.0;
    // The base class reads elapsed for the new time, so the step must be added before this call.
    QAnimationDriver::advance();
    QCoreApplication::sendPostedEvents();
    deliverDuePressTimers();
}

void FixedStepAnimationDriver::followPresses(QQuickWindow* window) {
    if (m_pressWindow)
        m_pressWindow->removeEventFilter(this);
    m_pressWindow = window;
    if (window)
        window->installEventFilter(this);
}

bool FixedStepAnimationDriver::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pressWindow) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            m_pressTime = elapsed();
            m_deliveredTimers.clear();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
        }
    }
    return QAnimationDriver::eventFilter(watched, event);
}

void FixedStepAnimationDriver::deliverDuePressTimers() {
    auto* window = qobject_cast<QQuickWindow*>(m_pressWindow.data());
    if (!m_pressed || !window)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    const qint64 held = elapsed() - m_pressTime;
    for (QQuickItem* item = window->mouseGrabberItem(); item; item = item->parentItem()) {
        const QList<QAbstractEventDispatcher::TimerInfo> timers = dispatcher->registeredTimers(item);
        for (const QAbstractEventDispatcher::TimerInfo& timer : timers) {
            // With a press at 1000 and an interval of 800, the timer is due once elapsed reaches
            // 1800.
            if (timer.interval > held || std::find(m_deliveredTimers.begin(), m_deliveredTimers.end(),
                                                   timer.timerId) != m_deliveredTimers.end())
                continue;
            m_deliveredTimers.push_back(timer.timerId);
            QTimerEvent event(timer.timerId);
            QCoreApplication::sendEvent(item, &event);
        }
    }
}

qint64 FixedStepAnimationDriver::elapsed() const {
    // Only the result is rounded, never the sum: steps of 1/60 s read 17, 33, 50, and sixty of
    // them make 1000 instead of 1020.
    return qint64(std::llround(m_elapsedMs));
}
