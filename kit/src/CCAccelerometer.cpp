/*
 * Turns numeric keypad keys into tilt readings and passes them to the delegate. Key states are
 * kept between events, so a press or release sends the combined tilt of the keys held now.
 */
#include "CCAccelerometer.h"

#include <SDL.h>

namespace cocos2d {

CCAccelerometer* CCAccelerometer::sharedAccelerometer() {
    static CCAccelerometer accelerometer;
    return &accelerometer;
}

void CCAccelerometer::deliver(double x, double y, double z, double timestamp) {
    if (!m_delegate) {
        return;
    }
    // Lives on the stack, so the pointer is good only during the call.
    CCAcceleration acceleration;
    acceleration.x = x;
    acceleration.y = y;
    acceleration.z = z;
    acceleration.timestamp = timestamp;
    m_delegate->didAccelerate(&acceleration);
}

bool CCAccelerometer::keypadKey(int sdlKey, bool pressed) {
    switch (sdlKey) {
    case SDLK_KP_4:
        m_left = pressed;
        break;
    case SDLK_KP_6:
        m_right = pressed;
        break;
    case SDLK_KP_8:
        m_up = pressed;
        break;
    case SDLK_KP_2:
        m_down = pressed;
        break;
    default:
        return false;
    }
    // Opposite keys cancel: 4 and 8 held give (-1, 1, 0), and adding 6 gives (0, 1, 0).
    const double x = (m_right ? 1.0 : 0.0) - (m_left ? 1.0 : 0.0);
    const double y = (m_up ? 1.0 : 0.0) - (m_down ? 1.0 : 0.0);
    deliver(x, y, 0, SDL_GetTicks() / 1000.0);
    return true;
}

} // namespace cocos2d
