/*
 * Runs actions on nodes, with one element per target that holds the action list and a paused flag.
 * m_elements gives the order of stepping and m_byTarget finds the element of a target. While
 * m_locked is above zero, removal only empties slots or marks elements dead, so that the loops can
 * go on by index; compact tidies up when the last lock is gone. The manager holds a reference to
 * each listed action, but addAction takes none on the target.
 */
#include "CCActionManager.h"

#include "CCAction.h"
#include "CCNode.h"

#include <QtCore/QDebug>

#include <algorithm>

namespace cocos2d {

CCActionManager::CCActionManager() = default;

CCActionManager::~CCActionManager() {
    removeAllActions();
    m_locked = 0;
    // Frees elements that removeAllActions only marked dead because a lock was still held.
    compact();
}

CCActionManager::Element* CCActionManager::elementFor(CCNode* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

// The paused argument counts only when the target has no element yet; otherwise the element's
// present state stays. An action added during update can be stepped in that same pass, as the
// loops read the list sizes afresh.
void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
    if (!action || !target) {
        qWarning("CCActionManager: WARNING: an action needs both an action and a target");
        return;
    }
    Element* element = elementFor(target);
    if (!element) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        m_elements.push_back(element);
        m_byTarget.emplace(target, element);
    }
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        qWarning("CCActionManager: WARNING: the action already runs on this target");
        return;
    }
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

// Takes the action out of its slot before releasing it, because the release may run a destructor
// that calls back into the manager. Does not call stop on the action.
void CCActionManager::removeSlot(Element* element, size_t index) {
    CCAction* action = element->actions[index];
    if (!action) {
        return;
    }
    if (m_locked) {
        // Erasing here would shift later actions under a running loop and make it skip one.
        element->actions[index] = nullptr;
    } else {
        element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    action->release();
}

void CCActionManager::removeAction(CCAction* action) {
    if (!action) {
        return;
    }
    // Looks up the original target, which CCAction::stop leaves set while it clears the current
    // one.
    Element* element = elementFor(action->getOriginalTarget());
    if (!element) {
        return;
    }
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) {
        removeSlot(element, static_cast<size_t>(it - element->actions.begin()));
    }
}

// Removes the first match only; other actions with the same tag go on running.
void CCActionManager::removeActionByTag(int tag, CCNode* target) {
    Element* element = elementFor(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeSlot(element, i);
            return;
        }
    }
}

void CCActionManager::removeAllActionsFromTarget(CCNode* target) {
    Element* element = elementFor(target);
    if (!element) {
        return;
    }
    // With the map entry gone first, an action added to this target by a destructor below gets a
    // fresh element instead of joining the dead one.
    m_byTarget.erase(target);
    element->dead = true;
    // Release after detaching so that destructors running now see a consistent manager.
    ++m_locked;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        removeSlot(element, i);
    }
    --m_locked;
    if (!m_locked) {
        compact();
    }
}

void CCActionManager::removeAllActions() {
    // Starts again from the first entry each time, since a release may change the map and
    // invalidate an iterator.
    while (!m_byTarget.empty()) {
        removeAllActionsFromTarget(m_byTarget.begin()->first);
    }
}

CCAction* CCActionManager::getActionByTag(int tag, CCNode* target) const {
    if (Element* element = elementFor(target)) {
        for (CCAction* action : element->actions) {
            if (action && action->getTag() == tag) {
                return action;
            }
        }
    }
    return nullptr;
}

unsigned CCActionManager::numberOfRunningActionsInTarget(CCNode* target) const {
    Element* element = elementFor(target);
    if (!element) {
        return 0;
    }
    // Skips the null slots that removals leave behind during a pass.
    return static_cast<unsigned>(
        std::count_if(element->actions.begin(), element->actions.end(), [](CCAction* a) { return a; }));
}

void CCActionManager::pauseTarget(CCNode* target) {
    if (Element* element = elementFor(target)) {
        element->paused = true;
    }
}

void CCActionManager::resumeTarget(CCNode* target) {
    if (Element* element = elementFor(target)) {
        element->paused = false;
    }
}

void CCActionManager::update(ccTime dt) {
    ++m_locked;
    for (size_t e = 0; e < m_elements.size(); ++e) {
        Element* element = m_elements[e];
        if (element->dead || element->paused) {
            continue;
        }
        CCNode* target = element->target;
        target->retain(); // the target may be released by a call-back; keep it until its pass is over
        // The conditions are checked again for each action, as a step may pause the target, remove
        // its actions or add new ones.
        for (size_t i = 0; i < element->actions.size() && !element->dead && !element->paused; ++i) {
            CCAction* action = element->actions[i];
            if (!action) {
                continue;
            }
            action->retain();
            action->step(dt);
            // The step may have removed the action itself, so it is finished here only if its slot
            // still holds it.
            if (!element->dead && i < element->actions.size() && element->actions[i] == action &&
                action->isDone()) {
                action->stop();
                removeSlot(element, i);
            }
            action->release();
        }
        target->release();
    }
    --m_locked;
    if (!m_locked) {
        compact();
    }
}

// Call only when no loop is running over the elements, since it moves and deletes them. A live
// element stays even with an empty list, and update still retains its target, so
// removeAllActionsFromTarget must run before the target is destroyed.
void CCActionManager::compact() {
    auto dead = [](Element* element) {
        if (element->dead) {
            delete element;
            return true;
        }
        auto& list = element->actions;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        return false;
    };
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(), dead), m_elements.end());
}

} // namespace cocos2d
