#include "CCParticleManager.h"

#include <QQuickItem>

#include <cocos2d.h>

namespace {

void connectIfPresent(QObject* sender, const char* signal, QObject* receiver, const char* slot) {
    if (sender->metaObject()->indexOfSignal(signal) >= 0)
        QObject::connect(sender, QByteArray("2") + signal, receiver, slot);
}

} // namespace

cocos2d::CCNode* CCParticleManager::createNode(QQuickItem* item, cocos2d::CCNode* parentNode) {
    cocos2d::CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    applyInitialGeometry(item, node);
    record(item, node);
    connectCommon(item);
    connectIfPresent(item, "textureFileNameChanged()", this, SLOT(itemTextureChanged()));
    for (const char* signal : {"startColorRedChanged()", "startColorGreenChanged()",
                               "startColorBlueChanged()", "startColorAlphaChanged()"})
        connectIfPresent(item, signal, this, SLOT(itemStartColorChanged()));
    connectIfPresent(item, "positionTypeChanged()", this, SLOT(positionTypeChanged()));
    connectIfPresent(item, "emitterTypeChanged()", this, SLOT(emitterTypeChanged()));
    connectIfPresent(item, "durationChanged()", this, SLOT(durationChanged()));
    connectIfPresent(item, "startSystem()", this, SLOT(startSystem()));
    connectIfPresent(item, "stopSystem()", this, SLOT(stopSystem()));
    connectIfPresent(item, "stopLivingParticles()", this, SLOT(stopLivingParticles()));
    item->setProperty("particleStatus", 0);
    return node;
}
