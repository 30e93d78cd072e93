// Base of every reference-counted kit object. A new object starts with one reference owned by its
// creator; retain adds one, release drops one and deletes the object at zero; autorelease hands the
// creator's reference to the current autorelease pool, which drops it after the current frame.
#pragma once

#include "ccTypes.h"

namespace cocos2d {

class CCObject {
public:
    CCObject();
    virtual ~CCObject();
    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;

    void retain();
    void release();
    CCObject* autorelease();
    unsigned retainCount() const { return m_retainCount; }
    bool isSingleReference() const { return m_retainCount == 1; }

    // Per-frame call-back for objects scheduled with CCScheduler::scheduleUpdateForTarget; dt in seconds.
    virtual void update(ccTime dt);

private:
    unsigned m_retainCount = 1;
};

// Releases an object and clears the pointer; safe with null.
template <typename T> inline void CC_SAFE_RELEASE_NULL(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

} // namespace cocos2d
