// An ordered set of retained objects (touches of one event). Iteration yields CCObject*.
#pragma once

#include "CCObject.h"

#include <vector>

namespace cocos2d {

class CCSet : public CCObject {
public:
    typedef std::vector<CCObject*>::const_iterator const_iterator;
    CCSet() = default;
    ~CCSet() override { removeAllObjects(); }

    void addObject(CCObject* object);    // retains; no duplicates
    void removeObject(CCObject* object); // releases
    void removeAllObjects();
    bool containsObject(CCObject* object) const;
    CCObject* anyObject() const { return m_objects.empty() ? nullptr : m_objects.front(); }
    unsigned count() const { return static_cast<unsigned>(m_objects.size()); }
    const_iterator begin() const { return m_objects.begin(); }
    const_iterator end() const { return m_objects.end(); }

private:
    std::vector<CCObject*> m_objects;
};

} // namespace cocos2d
