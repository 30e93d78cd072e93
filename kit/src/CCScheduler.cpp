/*
 * Keeps update targets sorted by ascending priority and, on each tick, updates those that are
 * neither paused nor removed. While a tick runs, m_entries neither grows nor shrinks: removals
 * only set a flag and additions wait in m_added, and mergeAfterTick applies both after the loop.
 * Scheduling takes no retain, so a target has to be unscheduled before it is destroyed.
 */
#include "CCScheduler.h"

#include <algorithm>

namespace cocos2d {

// Flagged entries are skipped, so a target removed and scheduled again within one tick resolves to
// its live entry. The result points into a vector and holds only until the next insertion or
// compaction.
CCScheduler::Entry* CCScheduler::find(CCObject* target) {
    for (Entry& e : m_entries) {
        if (e.target == target && !e.removed) {
            return &e;
        }
    }
    for (Entry& e : m_added) {
        if (e.target == target && !e.removed) {
            return &e;
        }
    }
    return nullptr;
}

const CCScheduler::Entry* CCScheduler::find(CCObject* target) const {
    return const_cast<CCScheduler*>(this)->find(target);
}

void CCScheduler::insertSorted(const Entry& entry) {
    // upper_bound lands behind entries of equal priority, so these run in the order they were
    // scheduled: a new 0 in {-1, 0, 5} goes to index 2.
    auto pos = std::upper_bound(m_entries.begin(), m_entries.end(), entry.priority,
                                [](int priority, const Entry& e) { return priority < e.priority; });
    m_entries.insert(pos, entry);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
    if (!target) {
        return;
    }
    if (Entry* existing = find(target)) {
        existing->paused = paused;
        if (existing->priority == priority) {
            return;
        }
        existing->removed = true; // re-inserted below at its new priority
        m_needsCompaction = true;
    }
    const Entry entry{target, priority, paused, false};
    if (m_ticking) {
        m_added.push_back(entry);
    } else {
        if (m_needsCompaction) {
            mergeAfterTick();
        }
        insertSorted(entry);
    }
}

void CCScheduler::unscheduleUpdateForTarget(CCObject* target) {
    if (Entry* e = find(target)) {
        e->removed = true;
        m_needsCompaction = true;
        if (!m_ticking) {
            mergeAfterTick();
        }
    }
}

void CCScheduler::unscheduleAllSelectors() {
    for (Entry& e : m_entries) {
        e.removed = true;
    }
    for (Entry& e : m_added) {
        e.removed = true;
    }
    m_needsCompaction = true;
    if (!m_ticking) {
        mergeAfterTick();
    }
}

void CCScheduler::pauseTarget(CCObject* target) {
    if (Entry* e = find(target)) {
        e->paused = true;
    }
}

void CCScheduler::resumeTarget(CCObject* target) {
    if (Entry* e = find(target)) {
        e->paused = false;
    }
}

bool CCScheduler::isTargetPaused(CCObject* target) const {
    const Entry* e = find(target);
    return e && e->paused;
}

bool CCScheduler::isScheduled(CCObject* target) const {
    return find(target) != nullptr;
}

unsigned CCScheduler::targetCount() const {
    unsigned n = 0;
    for (const Entry& e : m_entries) {
        n += e.removed ? 0 : 1;
    }
    for (const Entry& e : m_added) {
        n += e.removed ? 0 : 1;
    }
    return n;
}

void CCScheduler::tick(ccTime dt) {
    if (m_ticking) {
        return; // a nested tick from inside an update would step targets twice
    }
    dt *= m_timeScale;
    m_ticking = true;
    // A target scheduled during this tick gets its first update on the next one.
    const size_t count = m_entries.size(); // no insertion into m_entries while ticking
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || m_entries[i].paused) {
            continue;
        }
        CCObject* target = m_entries[i].target;
        // The update may unschedule its target and drop the last other reference; this retain
        // keeps the object alive until the call returns.
        target->retain();
        target->update(dt);
        target->release();
    }
    m_ticking = false;
    mergeAfterTick();
}

void CCScheduler::mergeAfterTick() {
    if (m_needsCompaction) {
        m_entries.erase(
            std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
            m_entries.end());
        m_needsCompaction = false;
    }
    // An entry that was added and removed within the same tick is dropped here without ever
    // entering the sorted list.
    for (const Entry& e : m_added) {
        if (!e.removed) {
            insertSorted(e);
        }
    }
    m_added.clear();
}

} // namespace cocos2d
