#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QQuickWindow;
class QWindow;
class LumoScheduler;

// The engine's clock under the QML renderer: steps the LumoScheduler (physics worlds, movement
// animations) once per frame, as the bridge's frame tick does under the cocos renderer, so that a
// scene behaves alike in both. Without a fixed step every frame the Qt Quick window paints steps it
// by the wall time since the previous frame, and while the scheduler has work the window keeps
// painting, as a game loop does. With a fixed step (a scripted run) the run's own frame loop calls
// step() once per frame: the window may paint a frame more when the window system asks, and that
// must not move time on. Nothing is stepped while the game is paused (System.gamePaused); the kit's
// own clock (frameAdvanced, which particle effects follow) runs on, as the kit's director does.
//
// The application in the background (its state hidden or suspended, or the window minimised) pauses
// the whole frame, as minimising the cocos renderer's window does: every sound effect is paused and
// applicationPaused() is emitted; coming back emits applicationResumed() and resumes the effects.
//
// Main thread only. Owns nothing; window, scheduler and system must outlive it or be QObjects that
// it watches (they are held by guarded pointers).
class QuickFrameDriver : public QObject {
    Q_OBJECT
public:
    // fixedStepSeconds 0 follows the wall clock; otherwise the caller steps with step().
    QuickFrameDriver(QQuickWindow* window, LumoScheduler* scheduler, QObject* system, double fixedStepSeconds,
                     QObject* parent = nullptr);
    ~QuickFrameDriver() override;

    // The driver of window, or null.
    static QuickFrameDriver* forWindow(const QWindow* window);

    // One frame of dtSeconds: the kit's clock, then a scheduler pass (unless the game is paused);
    // nothing while the application is in the background.
    void step(double dtSeconds);
    // Seconds the scheduler was stepped by so far (for tests).
    double steppedSeconds() const { return m_steppedSeconds; }
    bool inBackground() const { return m_background; }

signals:
    // Once per frame that is not paused by the background, with its length in seconds.
    void frameAdvanced(double dtSeconds);
    void applicationPaused();
    void applicationResumed();

private:
    void frame();
    void updateBackground();

    // A plain object pointer: a window in destruction is no longer a QQuickWindow.
    QPointer<QObject> m_window;
    const QWindow* m_key = nullptr; // the window it is registered for
    QPointer<LumoScheduler> m_scheduler;
    QPointer<QObject> m_system;
    QElapsedTimer m_clock;
    double m_steppedSeconds = 0;
    bool m_background = false;
};
