#pragma once

#include "AbstractCCNodeManager.h"

// Takes the engine's ParticleSystem items. This manager builds the base node, connects the emitter's
// signals and resets "particleStatus"; the slots that make and drive the emitter itself come with
// the particle system (they are hooks without effect until then).
class CCParticleManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCParticleManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override { return item->inherits("ParticleSystem"); }
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

public slots:
    virtual void itemTextureChanged() {}
    virtual void itemStartColorChanged() {}
    virtual void positionTypeChanged() {}
    virtual void emitterTypeChanged() {}
    virtual void durationChanged() {}
    virtual void startSystem() {}
    virtual void stopSystem() {}
    virtual void stopLivingParticles() {}
};
