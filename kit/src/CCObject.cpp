/*
 * Counts references by hand: retain() adds one, release() drops one and deletes the object at
 * zero, and autorelease() hands the object to the shared pool manager.
 */
#include "CCObject.h"

#include "CCPoolManager.h"

#include <QtCore/QDebug>

namespace cocos2d {

CCObject::CCObject() = default;

CCObject::~CCObject() = default;

void CCObject::retain() {
    ++m_retainCount;
}

void CCObject::release() {
    if (m_retainCount == 0) {
        qWarning("CCObject: WARNING: release of an object without references ignored");
        return;
    }
    if (--m_retainCount == 0) {
        delete this;
    }
}

CCObject* CCObject::autorelease() {
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

void CCObject::update(ccTime) {}

} // namespace cocos2d
