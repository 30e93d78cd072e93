/*
 * Keeps one LumoTask per schedulable in a map and passes each frame's time to the tasks that are
 * not paused. add and remove change the map, while setPaused and setUpdateRate look up the task
 * and forward to it. A null or duplicate add, or a remove that finds nothing, logs a warning and
 * leaves the map unchanged.
 */
#include "LumoScheduler.h"

#include "LumoTask.h"

#include <QtDebug>

LumoScheduler::LumoScheduler(QObject* parent) : QObject(parent) {}

// The tasks are QObject children of the scheduler, so those still registered are deleted by the
// base class.
LumoScheduler::~LumoScheduler() = default;

void LumoScheduler::add(ISchedulable* schedulable, double intervalSeconds) {
    if (!schedulable) {
        qWarning("WARNING: No schedulable element found! Schedulable element not added!");
        return;
    }
    // The existing task keeps its interval and accumulated time; use setUpdateRate to change the
    // interval.
    if (m_tasks.count(schedulable)) {
        qWarning("WARNING: Schedulable element already sheduling! Schedulable element not added!");
        return;
    }
    m_tasks.emplace(schedulable, new LumoTask(this, schedulable, intervalSeconds));
}

void LumoScheduler::remove(ISchedulable* schedulable) {
    if (!schedulable) {
        qWarning("WARNING: No shedulable element found! Schedulable element not removed!");
        return;
    }
    auto it = m_tasks.find(schedulable);
    if (it == m_tasks.end()) {
        qWarning("WARNING: Schedulable element not found! Schedulable element not removed!");
        return;
    }
    // The task may be the one being stepped right now; free it once control is back in the loop.
    it->second->deleteLater();
    // The entry goes at once although the task object lives a little longer, so lookups miss it
    // and the same schedulable can be added again straight away.
    m_tasks.erase(it);
}

bool LumoScheduler::contains(ISchedulable* schedulable) const {
    return m_tasks.count(schedulable) != 0;
}

LumoTask* LumoScheduler::taskFor(ISchedulable* schedulable) const {
    auto it = m_tasks.find(schedulable);
    return it == m_tasks.end() ? nullptr : it->second;
}

void LumoScheduler::setPaused(ISchedulable* schedulable, bool paused) {
    if (m_tasks.empty())
        return;
    LumoTask* task = taskFor(schedulable);
    if (!task) {
        qWarning("WARNING: No shedulable element found! Pause state of Schedulable element not changed!");
        return;
    }
    task->setPaused(paused);
}

void LumoScheduler::setUpdateRate(ISchedulable* schedulable, double intervalSeconds) {
    if (m_tasks.empty())
        return;
    LumoTask* task = taskFor(schedulable);
    if (!task) {
        qWarning("WARNING: No shedulable element found! UpdateRate of Schedulable element not removed!");
        return;
    }
    task->setInterval(intervalSeconds);
}

void LumoScheduler::update(double dtSeconds) {
    if (m_tasks.empty())
        return;
    // Walk a snapshot of the keys: a step may add or remove schedulables. Each key is looked up again
    // before it is stepped, so a schedulable removed earlier in this pass is skipped.
    m_snapshot.clear();
    // Schedulables added during the pass are not in this list and wait for the next update. The
    // list is a member, so a step must not call update: that would clear it while it is being
    // walked.
    for (const auto& entry : m_tasks)
        m_snapshot.push_back(entry.first);
    for (ISchedulable* schedulable : m_snapshot) {
        LumoTask* task = taskFor(schedulable);
        if (task && !task->paused())
            task->update(dtSeconds);
    }
}

void LumoScheduler::setSchedulingMethod(int method) {
    if (method == m_schedulingMethod)
        return;
    m_schedulingMethod = method;
    for (const auto& entry : m_tasks)
        entry.second->setSchedulingMethod(method);
    emit schedulingMethodChanged();
}
