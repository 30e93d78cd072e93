/*
 * Collects autoreleased objects in one shared pool, without retaining them, and releases each
 * entry once when the pool is popped.
 */
#include "CCPoolManager.h"

#include "CCObject.h"

namespace cocos2d {

namespace {
CCPoolManager* s_poolManager = nullptr;
}

CCPoolManager* CCPoolManager::sharedPoolManager() {
    if (!s_poolManager) {
        s_poolManager = new CCPoolManager();
    }
    return s_poolManager;
}

void CCPoolManager::purgePoolManager() {
    if (s_poolManager) {
        s_poolManager->pop();
        delete s_poolManager;
        s_poolManager = nullptr;
    }
}

void CCPoolManager::addObject(CCObject* object) {
    if (object) {
        m_objects.push_back(object);
    }
}

void CCPoolManager::pop() {
    // Releasing may destroy objects whose destructors autorelease others; loop until nothing is left.
    while (!m_objects.empty()) {
        // Swapping first lets addObject() append to m_objects during the releases without
        // invalidating the iteration over m_draining.
        m_draining.swap(m_objects);
        for (CCObject* object : m_draining) {
            object->release();
        }
        m_draining.clear();
    }
}

} // namespace cocos2d
