#pragma once

#include <QObject>
#include <QPointer>

class QTimer;

// A repeating timer that runs on Qt Quick's animation clock, as a QML Timer does: a run with a fixed
// step (the launcher's --dt) sees the same timeouts every time, and System.pauseGameForObject() stops
// it with the other timers below the paused object. It is a QML Timer made in the QML engine of the
// object it serves, a child of that object; an object outside any QML engine gets a plain QTimer.
// Intervals are milliseconds; at most one timeout is delivered per frame. Main thread only.
class AnimationClockTimer : public QObject {
    Q_OBJECT
public:
    // owner: the object whose QML engine makes the timer; the timer's children hang below owner.
    explicit AnimationClockTimer(QObject* owner);
    ~AnimationClockTimer() override;

    void setInterval(int milliseconds);
    int interval() const { return m_interval; }
    bool isActive() const;
    // (Re)starts: the next timeout comes one interval from now.
    void start();
    void stop();

signals:
    void timeout();

private:
    QPointer<QObject> m_qmlTimer; // QML's Timer, a child of the owner
    QTimer* m_fallback = nullptr;
    int m_interval = 1000;
};
