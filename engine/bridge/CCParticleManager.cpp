/*
 * Turns particle items into kit particle systems and keeps a running one in step with its item.
 * Creating the node only connects signals; the system itself is built when the item signals a
 * start, and is then held in a hash keyed by the item. The property slots change only a system
 * found in that hash, since a later build reads the properties afresh. Each hash entry owns one
 * reference, separate from the one the parent node holds, so every path that takes an entry out
 * must release it.
 */
#include "CCParticleManager.h"

#include "ParticleSettings.h"
#include "SourcePath.h"

#include <QQuickItem>

#include <cmath>

#include <cocos2d.h>

using namespace cocos2d;

namespace {
constexpr const char* kManagerName = "CCParticleManager";
// ParticleSystem.Infinite of the QML component.
constexpr double kInfinite = -2;

// A missing or non-numeric property reads as 0, and so do NaN and the infinities, so callers can't
// tell an absent property from a real 0.
double number(const QQuickItem* item, const char* name) {
    const double v = item->property(name).toDouble();
    return std::isfinite(v) ? v : 0.0;
}

// Joins the prefix and the component name, so "startColor" reads startColorRed and so on.
// Components are held to 0..1: 1.3 becomes 1, and a missing alpha gives a fully transparent
// colour.
QColor itemColor(const QQuickItem* item, const char* prefix) {
    auto part = [&](const char* component) {
        return qBound(0.0, number(item, (QByteArray(prefix) + component).constData()), 1.0);
    };
    return QColor::fromRgbF(float(part("Red")), float(part("Green")), float(part("Blue")),
                            float(part("Alpha")));
}

// Any negative duration becomes the kit's endless value, while 0 and above pass through: -2 is
// endless, 2.5 stays 2.5.
float kitDuration(double duration) {
    return duration == kInfinite || duration < 0 ? float(kCCParticleDurationInfinity) : float(duration);
}
} // namespace

CCParticleManager::~CCParticleManager() {
    for (CCParticleSystemQuad* system : std::as_const(m_systems))
        system->release();
}

CCNode* CCParticleManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    applyInitialGeometry(item, node);
    // indexOfSignal takes the bare signature, while connecting by string needs the "2" that the
    // SIGNAL macro puts in front. Signals the item's type lacks are skipped instead of failing to
    // connect.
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

ParticleSettings CCParticleManager::settingsOf(const QQuickItem* item) {
    ParticleSettings s;
    s.emitterType = int(number(item, "emitterType"));
    s.gravity = QPointF(number(item, "gravityx"), number(item, "gravityy"));
    s.speed = number(item, "speed");
    s.speedVariance = number(item, "speedVariance");
    s.radialAcceleration = number(item, "radialAcceleration");
    s.radialAccelVariance = number(item, "radialAccelVariance");
    s.tangentialAcceleration = number(item, "tangentialAcceleration");
    s.tangentialAccelVariance = number(item, "tangentialAccelVariance");
    s.minRadius = number(item, "minRadius");
    s.minRadiusVariance = number(item, "minRadiusVariance");
    s.maxRadius = number(item, "maxRadius");
    s.maxRadiusVariance = number(item, "maxRadiusVariance");
    s.rotatePerSecond = number(item, "rotatePerSecond");
    s.rotatePerSecondVariance = number(item, "rotatePerSecondVariance");
    s.maxParticles = ParticleSettings::countFrom(number(item, "maxParticles"));
    s.particleLifespan = number(item, "particleLifespan");
    s.particleLifespanVariance = number(item, "particleLifespanVariance");
    // Derived from the particle count and lifespan, so both must be set before this line. The
    // item's own emissionRate property is read only for systems built from a file.
    s.emissionRate = ParticleSettings::emissionRateFor(s.maxParticles, s.particleLifespan);
    const double duration = number(item, "duration");
    s.duration = duration == kInfinite ? -1 : duration;
    s.blendFuncSource = int(number(item, "blendFuncSource"));
    s.blendFuncDestination = int(number(item, "blendFuncDestination"));
    s.startColor = itemColor(item, "startColor");
    s.startColorVariance = itemColor(item, "startColorVariance");
    s.finishColor = itemColor(item, "finishColor");
    s.finishColorVariance = itemColor(item, "finishColorVariance");
    s.startParticleSize = number(item, "startParticleSize");
    s.startParticleSizeVariance = number(item, "startParticleSizeVariance");
    s.finishParticleSize = number(item, "finishParticleSize");
    s.finishParticleSizeVariance = number(item, "finishParticleSizeVariance");
    s.sourcePositionVariance =
        QPointF(number(item, "sourcePositionVariancex"), number(item, "sourcePositionVariancey"));
    // Negated because the item's y axis points down and the kit's points up: 90 becomes -90.
    s.angle = -number(item, "angle");
    s.angleVariance = number(item, "angleVariance");
    s.rotationStart = number(item, "rotationStart");
    s.rotationStartVariance = number(item, "rotationStartVariance");
    s.rotationEnd = number(item, "rotationEnd");
    s.rotationEndVariance = number(item, "rotationEndVariance");
    s.positionType = int(number(item, "positionType"));
    s.texturePath = SourcePath::forObject(item, item->property("textureFileName").toUrl());
    return s;
}

// A non-empty filename wins: the system then comes from that file, and only position type, angle
// and emission rate are taken from the item.
CCParticleSystemQuad* CCParticleManager::buildSystem(QQuickItem* item) {
    const QUrl file = item->property("filename").toUrl();
    if (!file.isEmpty()) {
        CCParticleSystemQuad* system =
            CCParticleSystemQuad::particleWithFile(SourcePath::forObject(item, file).toUtf8().constData());
        if (!system)
            return nullptr; // the reader said why
        system->setPositionType(int(number(item, "positionType")));
        // Without this check an item that has no angle property would read as 0 and overwrite the
        // angle from the file.
        if (item->metaObject()->indexOfProperty("angle") >= 0)
            system->setAngle(float(-number(item, "angle")));
        const CCPoint source = system->getSourcePosition();
        // Flips the file's source position to the kit's upward y: (10, 40) becomes (10, -40).
        system->setSourcePosition(ccp(source.x, -source.y));
        const double rate = number(item, "emissionRate");
        // A missing or zero rate leaves the file's own rate in force.
        if (rate > 0)
            system->setEmissionRate(float(rate));
        return system;
    }
    ParticleSettings settings = settingsOf(item);
    // Copies taken before build, which may change the blend functions in settings. A changed value
    // is written back, so the item reports what the system uses.
    const int source = settings.blendFuncSource, destination = settings.blendFuncDestination;
    CCParticleSystemQuad* system = settings.build(kManagerName);
    if (source != settings.blendFuncSource)
        item->setProperty("blendFuncSource", settings.blendFuncSource);
    if (destination != settings.blendFuncDestination)
        item->setProperty("blendFuncDestination", settings.blendFuncDestination);
    return system;
}

void CCParticleManager::startSystem() {
    QQuickItem* item = senderItem();
    CCNode* node = item ? nodeForItem(item) : nullptr;
    if (!node)
        return;
    // An endless system is reused: a stopped one is reset, an active one is left alone. A finite
    // one, finished or not, is dropped and built anew, which picks up the item's current
    // properties.
    if (CCParticleSystemQuad* existing = systemForItem(item)) {
        if (existing->getDuration() == kCCParticleDurationInfinity) {
            if (!existing->getIsActive())
                existing->resetSystem();
            return;
        }
        dropSystem(item);
    }
    CCParticleSystemQuad* system = buildSystem(item);
    if (!system)
        return;
    // The hash needs its own reference, so the pointer stays valid whatever the node does with its
    // child. Any earlier entry is gone by now, so insert does not overwrite a held reference.
    system->retain();
    m_systems.insert(item, system);
    node->addChild(system);
    if (node->getParent())
        system->setRotationInversionNode(node->getParent());
    // A finished system stays below the node and in the hash until the next start, a clear or the
    // item's destruction; removing itself would detach it behind the manager's back.
    system->setIsAutoRemoveOnFinish(false);
}

// Only emission ends here: living particles run out their time, and the system stays in the hash
// for a later start.
void CCParticleManager::stopSystem() {
    if (CCParticleSystemQuad* system = systemForItem(senderItem()))
        system->stopSystem();
}

void CCParticleManager::stopLivingParticles() {
    QQuickItem* item = senderItem();
    if (CCParticleSystemQuad* system = systemForItem(item)) {
        // The reset kills the living particles but also makes the system active again, so the stop
        // has to come after it.
        system->resetSystem();
        system->stopSystem();
        dropSystem(item);
    }
}

// Taking the entry out first makes a second call harmless. The manager's reference goes last,
// because removeChild gives up the node's reference and the system must outlive that call.
void CCParticleManager::dropSystem(QObject* item) {
    CCParticleSystemQuad* system = m_systems.take(item);
    if (!system)
        return;
    if (system->getParent())
        system->getParent()->removeChild(system, true);
    system->release();
}

void CCParticleManager::itemTextureChanged() {
    QQuickItem* item = senderItem();
    // All settings are read again, but only the texture is applied to the running system.
    if (CCParticleSystemQuad* system = systemForItem(item))
        settingsOf(item).applyTexture(system);
}

void CCParticleManager::itemStartColorChanged() {
    QQuickItem* item = senderItem();
    if (CCParticleSystemQuad* system = systemForItem(item)) {
        const QColor c = itemColor(item, "startColor");
        system->setStartColor(ccc4F(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())));
    }
}

void CCParticleManager::positionTypeChanged() {
    QQuickItem* item = senderItem();
    if (CCParticleSystemQuad* system = systemForItem(item))
        system->setPositionType(int(number(item, "positionType")));
}

void CCParticleManager::emitterTypeChanged() {
    QQuickItem* item = senderItem();
    CCParticleSystemQuad* system = systemForItem(item);
    if (!system)
        return;
    const int mode = int(number(item, "emitterType"));
    // Any other mode, such as 2, is logged and the running system keeps the mode it has.
    if (mode == kCCParticleModeGravity || mode == kCCParticleModeRadius)
        system->setEmitterMode(mode);
    else
        qWarning("WARNING: %s: unsupported emitterType: %d should be either 0 (Gravity) or 1 (Radius)",
                 kManagerName, mode);
}

void CCParticleManager::durationChanged() {
    QQuickItem* item = senderItem();
    // This also steers the next start, which asks the system for its duration: once changed from
    // endless to finite, it is rebuilt instead of reused.
    if (CCParticleSystemQuad* system = systemForItem(item))
        system->setDuration(kitDuration(number(item, "duration")));
}

void CCParticleManager::itemDestroyed(QObject* object) {
    // The object serves only as a hash key here, as its item part may already be destroyed.
    // Removing the entry also keeps a later item at the same address from finding this system.
    CCParticleSystemQuad* system = m_systems.take(object);
    if (system)
        system->release(); // the node lets go of its child when the base class removes it
    AbstractCCNodeManager::itemDestroyed(object);
}
