#pragma once

#include "AbstractCCNodeManager.h"

namespace cocos2d {
class CCParticleSystemQuad;
}
struct ParticleSettings;

// Takes the engine's ParticleSystem items (the older Particles component): builds the base node and,
// on the item's startSystem signal, the kit's quad particle system below it, from a particle-designer
// property list (filename) or from the item's properties. Holds one reference per system it made and
// drops it when the item's living particles are cleared or the item is destroyed.
class CCParticleManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCParticleManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}
    ~CCParticleManager() override;

    bool handles(QObject* item) const override { return item->inherits("ParticleSystem"); }
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

    // The running system of item, or null.
    cocos2d::CCParticleSystemQuad* systemForItem(QObject* item) const {
        return m_systems.value(item, nullptr);
    }
    // The settings the item's properties describe (angle negated, colours from their components,
    // ParticleSystem.Infinite as endless).
    static ParticleSettings settingsOf(const QQuickItem* item);

public slots:
    void itemTextureChanged();
    void itemStartColorChanged();
    void positionTypeChanged();
    void emitterTypeChanged();
    void durationChanged();
    void startSystem();
    void stopSystem();
    void stopLivingParticles();
    void itemDestroyed(QObject* object) override;

private:
    // Builds the item's system from its file or its properties; null when that fails (logged).
    cocos2d::CCParticleSystemQuad* buildSystem(QQuickItem* item);
    void dropSystem(QObject* item);

    QHash<QObject*, cocos2d::CCParticleSystemQuad*> m_systems; // one reference each
};
