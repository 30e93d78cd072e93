/*
 * Holds retained objects in insertion order, ignoring null and duplicates; lookups scan linearly.
 */
#include "CCSet.h"

#include <algorithm>

namespace cocos2d {

void CCSet::addObject(CCObject* object) {
    if (object && !containsObject(object)) {
        object->retain();
        m_objects.push_back(object);
    }
}

void CCSet::removeObject(CCObject* object) {
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it != m_objects.end()) {
        m_objects.erase(it);
        object->release();
    }
}

void CCSet::removeAllObjects() {
    std::vector<CCObject*> objects;
    // The member is emptied before the releases, so a destructor that calls back into this set
    // finds no half-released list.
    objects.swap(m_objects);
    for (CCObject* object : objects) {
        object->release();
    }
}

bool CCSet::containsObject(CCObject* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace cocos2d
