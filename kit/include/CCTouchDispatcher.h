// Delivers touch sets to the touch-enabled layers of the running scene (normally exactly one, the
// engine's root layer) and keypad back/menu presses to the keypad-enabled layers. Layers register
// themselves while they are running; registration is not ownership (delivery retains the layer).
#pragma once

#include <vector>

namespace cocos2d {

class CCLayer;
class CCSet;

class CCTouchDispatcher {
public:
    static CCTouchDispatcher* sharedDispatcher();

    void addTouchLayer(CCLayer* layer);
    void removeTouchLayer(CCLayer* layer);
    void addKeypadLayer(CCLayer* layer);
    void removeKeypadLayer(CCLayer* layer);
    unsigned touchLayerCount() const { return static_cast<unsigned>(m_touchLayers.size()); }

    enum TouchPhase { Began, Moved, Ended, Cancelled };
    void dispatchTouches(CCSet* touches, TouchPhase phase);
    void dispatchKeyBack();
    void dispatchKeyMenu();

private:
    CCTouchDispatcher() = default;
    std::vector<CCLayer*> m_touchLayers;
    std::vector<CCLayer*> m_keypadLayers;
};

} // namespace cocos2d
