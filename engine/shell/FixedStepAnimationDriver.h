#pragma once

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QPointer>
#include <QWindow>

#include <vector>

class QQuickWindow;

// Drives Qt's animation clock by a fixed step instead of the wall clock, so that a scripted run with a
// fixed dt is the same every time: QML animations (NumberAnimation & co.), QML Timers and every other
// job on Qt's animation clock advance by exactly the step per frame. Installed by the launcher (and by
// tests); main thread only.
//
// Qt runs its animation clock from the installed driver only while some animation other than a pause
// runs; while only pauses run (a QML Timer is one) it switches to a wall-clock timer that this driver
// cannot advance. The driver therefore keeps one animation of its own running for as long as it lives,
// so that the clock it drives is the only one.
class FixedStepAnimationDriver : public QAnimationDriver {
    Q_OBJECT
public:
    explicit FixedStepAnimationDriver(QObject* parent = nullptr);
    ~FixedStepAnimationDriver() override;

    // Moves animation time on by dtSeconds: every running animation and timer takes its step, then the
    // events that step posted (a Timer's triggered signal, among others) are delivered, so that they
    // belong to this frame.
    void advance(double dtSeconds);
    // Milliseconds of animation time since the driver was made (rounded from the summed steps).
    qint64 elapsed() const override;

    // Follows the mouse presses that reach window. Items time what a press does by Qt's timers, which
    // run on the wall clock (a MouseArea's press-and-hold, a Flickable's press delay); while the mouse
    // is held, each such timer of the item that took the press, or of one of its ancestors, is
    // delivered once when its interval has passed in animation time since the press.
    void followPresses(QQuickWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliverDuePressTimers();

    // Runs forever and does nothing: keeps Qt's animation clock on this driver.
    class KeepAlive : public QAbstractAnimation {
    public:
        using QAbstractAnimation::QAbstractAnimation;
        int duration() const override { return -1; }

    protected:
        void updateCurrentTime(int) override {}
    };

    double m_elapsedMs = 0;
    KeepAlive* m_keepAlive = nullptr;
    // Held as a QWindow: the filter still sees events while the window is being destroyed, when it is
    // no longer a QQuickWindow.
    QPointer<QWindow> m_pressWindow;
    bool m_pressed = false;
    qint64 m_pressTime = 0;
    std::vector<int> m_deliveredTimers; // ids delivered since the press
};
