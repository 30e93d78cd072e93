/*
 * Forwards each call to one of two timers, chosen once in the constructor, and relays its ticks as
 * timeout(). The QML timer is used when the owner has an engine and the component can be created,
 * otherwise the QTimer.
 */
#include "AnimationClockTimer.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

AnimationClockTimer::AnimationClockTimer(QObject* owner) : QObject(owner) {
    QQmlEngine* engine = owner ? qmlEngine(owner) : nullptr;
    if (engine) {
        QQmlComponent component(engine);
        component.setData("import QtQml 2.15\nTimer { repeat: true }", QUrl());
        m_qmlTimer = component.create(qmlContext(owner));
    }
    if (m_qmlTimer) {
        m_qmlTimer->setParent(owner); // System pauses the timers among the owner's children
        connect(m_qmlTimer, SIGNAL(triggered()), this, SIGNAL(timeout()));
    } else {
        m_fallback = new QTimer(this);
        connect(m_fallback, &QTimer::timeout, this, &AnimationClockTimer::timeout);
    }
    // Both timers start out with their own default interval, so m_interval is pushed to the chosen
    // one.
    setInterval(m_interval);
}

AnimationClockTimer::~AnimationClockTimer() {
    // The QML timer is the owner's child, not this object's; the QPointer is null if the owner
    // deleted it first.
    delete m_qmlTimer.data();
}

void AnimationClockTimer::setInterval(int milliseconds) {
    m_interval = milliseconds;
    if (m_qmlTimer)
        m_qmlTimer->setProperty("interval", milliseconds);
    else
        m_fallback->setInterval(milliseconds);
}

bool AnimationClockTimer::isActive() const {
    return m_qmlTimer ? m_qmlTimer->property("running").toBool() : m_fallback->isActive();
}

void AnimationClockTimer::start() {
    // QML's start() has no effect on a running timer, while restart() begins the interval anew as
    // QTimer::start() does.
    if (m_qmlTimer)
        QMetaObject::invokeMethod(m_qmlTimer, "restart");
    else
        m_fallback->start();
}

void AnimationClockTimer::stop() {
    if (m_qmlTimer)
        m_qmlTimer->setProperty("running", false);
    else
        m_fallback->stop();
}
