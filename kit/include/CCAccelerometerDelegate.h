// Receiver of the device's acceleration readings, in units of g on three axes (x to the right, y up,
// z out of the screen, as a device held upright reports them). Called on the main thread.
#pragma once

namespace cocos2d {

struct CCAcceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0; // seconds
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    virtual void didAccelerate(CCAcceleration* acceleration) = 0;
};

} // namespace cocos2d
