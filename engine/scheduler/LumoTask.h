#pragma once

#include <QObject>

class ISchedulable;

// One scheduled object and its fixed step. Owned by the LumoScheduler (its parent).
class LumoTask : public QObject {
    Q_OBJECT
public:
    // Longest frame the task accounts for; longer frames lose the excess time.
    static constexpr double kMaxFrameSeconds = 0.1;

    // intervalSeconds is the fixed step length. Without a schedulable the task stays paused.
    LumoTask(QObject* parent, ISchedulable* schedulable, double intervalSeconds);

    // Consumes one frame of dtSeconds: with Accumulated, as many whole intervals as have built up
    // (strictly more than one interval must be pending for a step); with None, one step of the frame.
    void update(double dtSeconds);

    double accumulated() const { return m_accumulated; }
    double interval() const { return m_interval; }
    void setInterval(double intervalSeconds) { m_interval = intervalSeconds; }
    bool paused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    int schedulingMethod() const { return m_schedulingMethod; }
    void setSchedulingMethod(int method) { m_schedulingMethod = method; }
    ISchedulable* schedulable() const { return m_schedulable; }

private:
    double m_accumulated = 0;
    double m_interval;
    bool m_paused = false;
    ISchedulable* m_schedulable;
    int m_schedulingMethod = 0;
};
