// One touch (or the left mouse button as touch id 0). Locations are window points with the origin at
// the top-left corner and y pointing DOWN, as the platform reports them.
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

namespace cocos2d {

class CCTouch : public CCObject {
public:
    CCTouch() = default;
    CCTouch(int id, float x, float y) : m_id(id), m_point(x, y), m_previous(x, y) {}

    int id() const { return m_id; }
    CCPoint locationInView() const { return m_point; }
    CCPoint previousLocationInView() const { return m_previous; }
    // Moves the touch: the old location becomes the previous one.
    void setTouchInfo(int id, float x, float y) {
        m_id = id;
        m_previous = m_point;
        m_point = CCPoint(x, y);
    }

private:
    int m_id = 0;
    CCPoint m_point;
    CCPoint m_previous;
};

} // namespace cocos2d
