/*
 * Builds autoreleased scene nodes anchored at their centre and, when a director already exists,
 * sized to its window.
 */
#include "CCScene.h"

#include "CCDirector.h"

namespace cocos2d {

CCScene* CCScene::node() {
    CCScene* scene = new CCScene();
    scene->init();
    scene->autorelease();
    return scene;
}

bool CCScene::init() {
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(ccp(0.5f, 0.5f));
    if (CCDirector::hasSharedDirector()) {
        setContentSize(CCDirector::sharedDirector()->getWinSize());
    }
    return true;
}

} // namespace cocos2d
