// The platform accelerometer: hands every reading to its one delegate (or to none). Desktop machines
// have no sensor, so the window layer feeds it from the numeric keypad while the kit window has the
// keyboard (4 and 6 tilt along x to -1 and +1 g, 8 and 2 along y to +1 and -1 g, z stays 0), and
// scripted input feeds readings directly. Main thread only; the delegate is not owned.
#pragma once

#include "CCAccelerometerDelegate.h"

namespace cocos2d {

class CCAccelerometer {
public:
    static CCAccelerometer* sharedAccelerometer();

    // Replaces the delegate; null detaches it.
    void setDelegate(CCAccelerometerDelegate* delegate) { m_delegate = delegate; }
    CCAccelerometerDelegate* delegate() const { return m_delegate; }

    // One reading, given to the delegate at once.
    void deliver(double x, double y, double z, double timestamp = 0);

    // A key of the numeric keypad went down or up (SDL key code); true when it tilts the reading.
    bool keypadKey(int sdlKey, bool pressed);

private:
    CCAccelerometerDelegate* m_delegate = nullptr;
    bool m_left = false, m_right = false, m_up = false, m_down = false;
};

} // namespace cocos2d
