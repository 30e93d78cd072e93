// Runs actions per target node, in the order they were added. Safe against re-entrancy: an action's
// step may add or remove actions, pause targets or destroy nodes; removals made during the pass take
// effect at once (nothing removed is stepped again) and storage is compacted after the pass.
// Actions are retained while attached; targets are not retained (a node removes its actions when it dies).
#pragma once

#include "CCObject.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class CCAction;
class CCNode;

class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    void addAction(CCAction* action, CCNode* target, bool paused);
    void removeAction(CCAction* action);
    void removeActionByTag(int tag, CCNode* target);
    void removeAllActionsFromTarget(CCNode* target);
    void removeAllActions();
    CCAction* getActionByTag(int tag, CCNode* target) const;
    unsigned numberOfRunningActionsInTarget(CCNode* target) const;
    void pauseTarget(CCNode* target);
    void resumeTarget(CCNode* target);

    // Steps every action of every unpaused target by dt seconds.
    void update(ccTime dt) override;

private:
    struct Element {
        CCNode* target = nullptr;
        std::vector<CCAction*> actions; // null slots are removed actions awaiting compaction
        bool paused = false;
        bool dead = false;
    };
    Element* elementFor(CCNode* target) const;
    void removeSlot(Element* element, size_t index);
    void compact();

    std::vector<Element*> m_elements;
    std::unordered_map<CCNode*, Element*> m_byTarget;
    int m_locked = 0;
};

} // namespace cocos2d
