#include "ParticleSettings.h"

#include <QtDebug>

#include <cmath>
#include <limits>

#include <CCParticleSystemQuad.h>
#include <CCTextureCache.h>

using namespace cocos2d;

namespace {
ccColor4F toColor4F(const QColor& c) {
    return ccColor4F{float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}
CCPoint toPoint(const QPointF& p) {
    return CCPoint(float(p.x()), float(p.y()));
}
} // namespace

double ParticleSettings::emissionRateFor(int maxParticles, double lifespan) {
    return lifespan > 0 && std::isfinite(lifespan) ? maxParticles / lifespan : 0.0;
}

int ParticleSettings::countFrom(double value) {
    if (!(value > 0))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(std::lround(value));
}

CCParticleSystemQuad* ParticleSettings::build(const char* who) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(unsigned(maxParticles));
    if (!system) {
        qWarning("%s: WARNING: no particle system is built for maxParticles %d", who, maxParticles);
        return nullptr;
    }
    const ccBlendFunc defaults = system->getBlendFunc();
    if (blendFuncSource == 0)
        blendFuncSource = int(defaults.src);
    if (blendFuncDestination == 0)
        blendFuncDestination = int(defaults.dst);
    configure(system, who);
    if (!applyTexture(system))
        return nullptr; // autoreleased: the pool frees it
    return system;
}

bool ParticleSettings::applyTexture(CCParticleSystemQuad* system) const {
    if (texturePath.isEmpty()) {
        system->setTexture(nullptr);
        system->setTextureFileName(std::string());
        return true;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.toUtf8().constData());
    if (!texture)
        return false;
    system->setTexture(texture);
    system->setTextureFileName(texturePath.toStdString());
    return true;
}

void ParticleSettings::configure(CCParticleSystemQuad* system, const char* who) {
    system->setAngle(float(angle));
    system->setAngleVar(float(angleVariance));
    system->setBlendFunc(ccBlendFunc{GLenum(blendFuncSource), GLenum(blendFuncDestination)});
    system->setStartColor(toColor4F(startColor));
    system->setStartColorVar(toColor4F(startColorVariance));
    system->setEndColor(toColor4F(finishColor));
    system->setEndColorVar(toColor4F(finishColorVariance));
    system->setStartSize(float(startParticleSize));
    system->setStartSizeVar(float(startParticleSizeVariance));
    system->setEndSize(float(finishParticleSize));
    system->setEndSizeVar(float(finishParticleSizeVariance));
    system->setPosVar(toPoint(sourcePositionVariance));
    if (emitterType == Gravity) {
        system->setEmitterMode(kCCParticleModeGravity);
        system->setGravity(toPoint(gravity));
        system->setSpeed(float(speed));
        system->setSpeedVar(float(speedVariance));
        system->setRadialAccel(float(radialAcceleration));
        system->setRadialAccelVar(float(radialAccelVariance));
        system->setTangentialAccel(float(tangentialAcceleration));
        system->setTangentialAccelVar(float(tangentialAccelVariance));
    } else if (emitterType == Radius) {
        system->setEmitterMode(kCCParticleModeRadius);
        system->setRotatePerSecond(float(rotatePerSecond));
        system->setRotatePerSecondVar(float(rotatePerSecondVariance));
        system->setStartRadius(float(minRadius));
        system->setStartRadiusVar(float(minRadiusVariance));
        system->setEndRadius(float(maxRadius));
        system->setEndRadiusVar(float(maxRadiusVariance));
    } else if (emitterType != loggedEmitterType) {
        loggedEmitterType = emitterType;
        qWarning().nospace() << "WARNING: " << who << ": unsupported emitterType: " << emitterType
                             << " should be either 0 (Gravity) or 1 (Radius)";
    }
    system->setStartSpin(float(rotationStart));
    system->setStartSpinVar(float(rotationStartVariance));
    system->setEndSpin(float(rotationEnd));
    system->setEndSpinVar(float(rotationEndVariance));
    system->setLife(float(particleLifespan));
    system->setLifeVar(float(particleLifespanVariance));
    system->setDuration(duration < 0 ? float(kCCParticleDurationInfinity) : float(duration));
    system->setEmissionRate(std::isfinite(emissionRate) ? float(emissionRate) : 0.0f);
    system->setPositionType(positionType);
}
