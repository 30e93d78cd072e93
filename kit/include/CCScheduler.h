// Per-frame update targets: every scheduled object gets update(dt) once per tick, lower priority values
// first, equal priorities in scheduling order. (Un)scheduling and pausing are safe during a tick:
// removed targets are not called again, targets added during a tick start with the next tick.
// Targets are not retained; a node unschedules itself when it dies.
#pragma once

#include "CCObject.h"

#include <vector>

namespace cocos2d {

class CCScheduler : public CCObject {
public:
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
    void unscheduleUpdateForTarget(CCObject* target);
    void unscheduleAllSelectorsForTarget(CCObject* target) { unscheduleUpdateForTarget(target); }
    void unscheduleAllSelectors();
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    bool isTargetPaused(CCObject* target) const;
    bool isScheduled(CCObject* target) const;
    unsigned targetCount() const;

    // Time scale applied to dt before it reaches the targets (1 = real time).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    void tick(ccTime dt); // dt in seconds

private:
    struct Entry {
        CCObject* target;
        int priority;
        bool paused;
        bool removed;
    };
    Entry* find(CCObject* target);
    const Entry* find(CCObject* target) const;
    void insertSorted(const Entry& entry);
    void mergeAfterTick();

    std::vector<Entry> m_entries;
    std::vector<Entry> m_added; // scheduled during a tick
    bool m_ticking = false;
    bool m_needsCompaction = false;
    float m_timeScale = 1.0f;
};

} // namespace cocos2d
