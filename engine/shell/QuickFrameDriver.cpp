#include "QuickFrameDriver.h"

#include "LumoScheduler.h"

#include <QQuickWindow>

QuickFrameDriver::QuickFrameDriver(QQuickWindow* window, LumoScheduler* scheduler, QObject* system,
                                   double fixedStepSeconds, QObject* parent)
    : QObject(parent), m_window(window), m_scheduler(scheduler), m_system(system) {
    // Emitted on the main thread once per frame, after the animations advanced and before the scene is
    // synchronised, so that the items the scheduler moved are painted in the same frame.
    if (window && fixedStepSeconds <= 0)
        connect(window, &QQuickWindow::afterAnimating, this, &QuickFrameDriver::frame);
}

void QuickFrameDriver::frame() {
    // The first frame has no previous one: it steps nothing, as the kit's first frame does.
    const double dt = m_clock.isValid() ? double(m_clock.nsecsElapsed()) / 1e9 : 0;
    m_clock.restart();
    step(dt);
}

void QuickFrameDriver::step(double dt) {
    if (!m_scheduler || (m_system && m_system->property("gamePaused").toBool()))
        return;
    m_scheduler->update(dt);
    m_steppedSeconds += dt;
    if (m_scheduler->taskCount() > 0) {
        if (auto* window = qobject_cast<QQuickWindow*>(m_window.data()))
            window->update();
    }
}
