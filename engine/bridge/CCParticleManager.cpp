#include "CCParticleManager.h"

#include <QQuickItem>

#include <cocos2d.h>

cocos2d::CCNode* CCParticleManager::createNode(QQuickItem* item, cocos2d::CCNode* parentNode) {
    cocos2d::CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    applyInitialGeometry(item, node);
    auto connectIfPresent = [this](QQuickItem* sender, const char* signal, const char* slot) {
        if (sender->metaObject()->indexOfSignal(signal) >= 0)
            connectItem(sender, (QByteArray("2") + signal).constData(), slot);
    };
    record(item, node);
    connectCommon(item);
    connectIfPresent(item, "textureFileNameChanged()", SLOT(itemTextureChanged()));
    for (const char* signal : {"startColorRedChanged()", "startColorGreenChanged()",
                               "startColorBlueChanged()", "startColorAlphaChanged()"})
        connectIfPresent(item, signal, SLOT(itemStartColorChanged()));
    connectIfPresent(item, "positionTypeChanged()", SLOT(positionTypeChanged()));
    connectIfPresent(item, "emitterTypeChanged()", SLOT(emitterTypeChanged()));
    connectIfPresent(item, "durationChanged()", SLOT(durationChanged()));
    connectIfPresent(item, "startSystem()", SLOT(startSystem()));
    connectIfPresent(item, "stopSystem()", SLOT(stopSystem()));
    connectIfPresent(item, "stopLivingParticles()", SLOT(stopLivingParticles()));
    item->setProperty("particleStatus", 0);
    return node;
}
