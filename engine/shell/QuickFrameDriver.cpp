#include "QuickFrameDriver.h"

#include "LumoScheduler.h"

#include <QGuiApplication>
#include <QHash>
#include <QQuickWindow>

#include <SimpleAudioEngine.h>

namespace {
QHash<const QWindow*, QuickFrameDriver*>& drivers() {
    static QHash<const QWindow*, QuickFrameDriver*> all;
    return all;
}
} // namespace

QuickFrameDriver::QuickFrameDriver(QQuickWindow* window, LumoScheduler* scheduler, QObject* system,
                                   double fixedStepSeconds, QObject* parent)
    : QObject(parent), m_window(window), m_key(window), m_scheduler(scheduler), m_system(system) {
    // Emitted on the main thread once per frame, after the animations advanced and before the scene is
    // synchronised, so that the items the scheduler moved are painted in the same frame.
    if (window && fixedStepSeconds <= 0)
        connect(window, &QQuickWindow::afterAnimating, this, &QuickFrameDriver::frame);
    if (window) {
        drivers().insert(window, this);
        connect(window, &QWindow::windowStateChanged, this, &QuickFrameDriver::updateBackground);
    }
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QuickFrameDriver::updateBackground);
}

QuickFrameDriver::~QuickFrameDriver() {
    if (m_key && drivers().value(m_key) == this)
        drivers().remove(m_key);
}

QuickFrameDriver* QuickFrameDriver::forWindow(const QWindow* window) {
    return drivers().value(window, nullptr);
}

void QuickFrameDriver::updateBackground() {
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    const bool background = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended ||
                            (qobject_cast<QWindow*>(m_window.data()) &&
                             (static_cast<QWindow*>(m_window.data())->windowStates() & Qt::WindowMinimized));
    if (background == m_background)
        return;
    m_background = background;
    if (background) {
        cocos2d::SimpleAudioEngine::sharedEngine()->pauseAllEffects();
        emit applicationPaused();
    } else {
        m_clock.invalidate(); // the time spent away is not a frame
        emit applicationResumed();
        cocos2d::SimpleAudioEngine::sharedEngine()->resumeAllEffects();
    }
}

void QuickFrameDriver::frame() {
    // The first frame has no previous one: it steps nothing, as the kit's first frame does.
    const double dt = m_clock.isValid() ? double(m_clock.nsecsElapsed()) / 1e9 : 0;
    m_clock.restart();
    step(dt);
}

void QuickFrameDriver::step(double dt) {
    if (m_background)
        return;
    emit frameAdvanced(dt);
    if (!m_scheduler || (m_system && m_system->property("gamePaused").toBool()))
        return;
    m_scheduler->update(dt);
    m_steppedSeconds += dt;
    if (m_scheduler->taskCount() > 0) {
        if (auto* window = qobject_cast<QQuickWindow*>(m_window.data()))
            window->update();
    }
}
