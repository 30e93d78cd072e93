#pragma once

#include <QObject>
#include <map>
#include <vector>

class ISchedulable;
class LumoTask;

// The engine's fixed-step scheduler. Steps every registered ISchedulable from the frame tick of the
// render bridge (cocos renderer only). Tasks are stepped in the order of the schedulables' addresses.
// Main thread only. The scheduler owns its tasks; it never owns the schedulables, which must remove
// themselves before they are destroyed.
class LumoScheduler : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        int schedulingMethod READ schedulingMethod WRITE setSchedulingMethod NOTIFY schedulingMethodChanged)
public:
    enum SchedulingMethod {
        Accumulated = 0, // fixed steps; the remainder of a frame carries over
        None = 1         // one step of the real frame length
    };
    Q_ENUM(SchedulingMethod)

    explicit LumoScheduler(QObject* parent = nullptr);
    ~LumoScheduler() override;

    // Registers schedulable with a fixed step of intervalSeconds. New tasks start with Accumulated.
    void add(ISchedulable* schedulable, double intervalSeconds);
    void remove(ISchedulable* schedulable);
    bool contains(ISchedulable* schedulable) const;
    void setPaused(ISchedulable* schedulable, bool paused);
    // Replaces the step length; time already accumulated is kept.
    void setUpdateRate(ISchedulable* schedulable, double intervalSeconds);

    // One scheduler pass over the frame's dtSeconds. A schedulable removed during the pass is not
    // stepped after its removal.
    void update(double dtSeconds);

    int schedulingMethod() const { return m_schedulingMethod; }
    void setSchedulingMethod(int method);

    LumoTask* taskFor(ISchedulable* schedulable) const;
    int taskCount() const { return int(m_tasks.size()); }

signals:
    void schedulingMethodChanged();

private:
    std::map<ISchedulable*, LumoTask*> m_tasks;
    std::vector<ISchedulable*> m_snapshot; // reused by update() so a pass allocates nothing
    int m_schedulingMethod = Accumulated;
};
