// The autorelease pool: objects handed over with CCObject::autorelease are released once when the pool
// is drained. The director drains it after every frame (pop), so autoreleased objects made before the
// loop starts live until the end of the first frame.
#pragma once

#include <vector>

namespace cocos2d {

class CCObject;

class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager(); // drains, then frees the singleton

    void addObject(CCObject* object); // takes over one reference
    void pop();                       // releases every pooled object (also those added while draining)
    unsigned pendingCount() const { return static_cast<unsigned>(m_objects.size()); }

private:
    CCPoolManager() = default;
    std::vector<CCObject*> m_objects;
    std::vector<CCObject*> m_draining; // reused between frames so draining does not allocate
};

} // namespace cocos2d
