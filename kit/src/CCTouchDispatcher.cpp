/*
 * Passes touches and the back and menu keys to the layers registered for them, in order of
 * registration. Touch and keypad layers are held in separate lists, and no layer can claim an
 * event for itself: each one still registered gets it. Every dispatch walks a retained copy of its
 * list, so call-backs may add, remove or release layers freely.
 */
#include "CCTouchDispatcher.h"

#include "CCLayer.h"
#include "CCSet.h"

#include <algorithm>

namespace cocos2d {

CCTouchDispatcher* CCTouchDispatcher::sharedDispatcher() {
    static CCTouchDispatcher dispatcher;
    return &dispatcher;
}

namespace {
// A layer is listed once however often it is added, so one removal is enough and no event reaches
// it twice.
void addUnique(std::vector<CCLayer*>& list, CCLayer* layer) {
    if (std::find(list.begin(), list.end(), layer) == list.end()) {
        list.push_back(layer);
    }
}
// Removing a layer that is not listed has no effect.
void removeFrom(std::vector<CCLayer*>& list, CCLayer* layer) {
    list.erase(std::remove(list.begin(), list.end(), layer), list.end());
}
} // namespace

// The list stores the plain pointer without a retain, so a layer must be removed before it is
// destroyed.
void CCTouchDispatcher::addTouchLayer(CCLayer* layer) {
    addUnique(m_touchLayers, layer);
}
void CCTouchDispatcher::removeTouchLayer(CCLayer* layer) {
    removeFrom(m_touchLayers, layer);
}
void CCTouchDispatcher::addKeypadLayer(CCLayer* layer) {
    addUnique(m_keypadLayers, layer);
}
void CCTouchDispatcher::removeKeypadLayer(CCLayer* layer) {
    removeFrom(m_keypadLayers, layer);
}

namespace {
// Retained copy of a delegate list: a call-back may (un)register layers or release them.
std::vector<CCLayer*> retainedCopy(const std::vector<CCLayer*>& from) {
    std::vector<CCLayer*> copy(from);
    // Whoever takes the copy must release each layer once.
    for (CCLayer* layer : copy) {
        layer->retain();
    }
    return copy;
}
bool contains(const std::vector<CCLayer*>& list, CCLayer* layer) {
    return std::find(list.begin(), list.end(), layer) != list.end();
}
} // namespace

// An empty or null set reaches no layer. The event argument of the call-backs is always null here.
void CCTouchDispatcher::dispatchTouches(CCSet* touches, TouchPhase phase) {
    if (!touches || touches->count() == 0) {
        return;
    }
    for (CCLayer* layer : retainedCopy(m_touchLayers)) {
        // Asks the live list, not the copy: if A's call-back removes B, B is skipped in this same
        // round. A layer added during the round waits for the next event.
        if (contains(m_touchLayers, layer)) {
            switch (phase) {
            case Began:
                layer->ccTouchesBegan(touches, nullptr);
                break;
            case Moved:
                layer->ccTouchesMoved(touches, nullptr);
                break;
            case Ended:
                layer->ccTouchesEnded(touches, nullptr);
                break;
            case Cancelled:
                layer->ccTouchesCancelled(touches, nullptr);
                break;
            }
        }
        // Outside the test, since skipped layers were retained too. This may be the last
        // reference, so the layer is not touched afterwards.
        layer->release();
    }
}

// Same scheme as dispatchTouches, on the keypad list.
void CCTouchDispatcher::dispatchKeyBack() {
    for (CCLayer* layer : retainedCopy(m_keypadLayers)) {
        if (contains(m_keypadLayers, layer)) {
            layer->keyBackClicked();
        }
        layer->release();
    }
}

void CCTouchDispatcher::dispatchKeyMenu() {
    for (CCLayer* layer : retainedCopy(m_keypadLayers)) {
        if (contains(m_keypadLayers, layer)) {
            layer->keyMenuClicked();
        }
        layer->release();
    }
}

} // namespace cocos2d
