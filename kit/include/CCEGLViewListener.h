// Implemented by the engine's render bridge to hear about resizes and keys of the kit window.
// All calls arrive on the main thread, from the kit's event handling.
#pragma once

namespace cocos2d {

class CCEGLViewListener {
public:
    virtual ~CCEGLViewListener() = default;
    virtual void eglViewFrameTick(float dt) = 0;            // resize path: one tick with dt 0.016 s
    virtual bool eglViewReshape(int width, int height) = 0; // after a resize was drawn; sizes in points
    // qtKey is a Qt::Key value, qtModifiers Qt::KeyboardModifiers; autoRepeat marks a held key's repeats.
    virtual void eglViewKeyPressed(int qtKey, int qtModifiers, bool autoRepeat) = 0;
    virtual void eglViewKeyReleased(int qtKey, int qtModifiers, bool autoRepeat) = 0;
};

} // namespace cocos2d
