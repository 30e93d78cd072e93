/*
 * Turns uneven frame times into steps for one schedulable.
 */
#include "LumoTask.h"

#include "ISchedulable.h"
#include "LumoScheduler.h"

#include <QtDebug>
#include <algorithm>

LumoTask::LumoTask(QObject* parent, ISchedulable* schedulable, double intervalSeconds)
    : QObject(parent), m_interval(intervalSeconds), m_schedulable(schedulable) {
    if (!m_schedulable) {
        m_paused = true;
        qWarning("SchedulableTask: WARNING: No schedulable found, task will not run!");
    }
}

void LumoTask::update(double dtSeconds) {
    if (m_paused)
        return;
    const double step = std::min(dtSeconds, kMaxFrameSeconds);
    // Any method value other than None takes the accumulating path below.
    if (m_schedulingMethod == LumoScheduler::None) {
        m_schedulable->step(step);
        return;
    }
    m_accumulated += step;
    if (m_interval <= 0) // a non-positive interval would never leave the loop
        return;
    // With an interval of 1/64 s and a first frame of 3/64 s, two steps run; the remaining 1/64 is
    // not greater than the interval and carries over.
    while (m_accumulated > m_interval) {
        m_accumulated -= m_interval;
        m_schedulable->step(m_interval);
    }
}
