/*
 * Keeps a layer's place in the shared touch dispatcher in step with its enabled flags and with
 * whether it is running. The setters store the flag and call the dispatcher only while the layer
 * runs; onEnter() registers what was enabled before that, and onExit() withdraws both
 * registrations.
 */
#include "CCLayer.h"

#include "CCDirector.h"
#include "CCTouchDispatcher.h"

namespace cocos2d {

CCLayer* CCLayer::node() {
    CCLayer* layer = new CCLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CCLayer::init() {
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(ccp(0.5f, 0.5f));
    // Without a shared director there is no window size to take, so the content size is left as it
    // was and init() still succeeds.
    if (CCDirector::hasSharedDirector()) {
        setContentSize(CCDirector::sharedDirector()->getWinSize());
    }
    return true;
}

void CCLayer::setIsTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (m_running) {
        if (enabled) {
            CCTouchDispatcher::sharedDispatcher()->addTouchLayer(this);
        } else {
            CCTouchDispatcher::sharedDispatcher()->removeTouchLayer(this);
        }
    }
}

void CCLayer::setIsKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) {
        return;
    }
    m_keypadEnabled = enabled;
    if (m_running) {
        if (enabled) {
            CCTouchDispatcher::sharedDispatcher()->addKeypadLayer(this);
        } else {
            CCTouchDispatcher::sharedDispatcher()->removeKeypadLayer(this);
        }
    }
}

void CCLayer::keyBackClicked() {}

void CCLayer::keyMenuClicked() {}

void CCLayer::onEnter() {
    // Registers before CCNode::onEnter() enters the children, so a layer reaches the dispatcher
    // ahead of the layers below it in the tree.
    if (m_touchEnabled) {
        CCTouchDispatcher::sharedDispatcher()->addTouchLayer(this);
    }
    if (m_keypadEnabled) {
        CCTouchDispatcher::sharedDispatcher()->addKeypadLayer(this);
    }
    CCNode::onEnter();
}

void CCLayer::onExit() {
    CCTouchDispatcher::sharedDispatcher()->removeTouchLayer(this);
    CCTouchDispatcher::sharedDispatcher()->removeKeypadLayer(this);
    CCNode::onExit();
}

} // namespace cocos2d
