/*
 * Puts effect settings onto a kit particle system, limiting numbers on the way. build() creates
 * the system, fills in missing blend factors, then runs configure() for the values and
 * applyTexture() for the picture; both also work alone on an existing system. build() and
 * configure() change the settings too: the blend factors in use and the last logged emitter type
 * are stored back.
 */
#include "ParticleSettings.h"

#include <QImageReader>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

#include <CCParticleSystemQuad.h>
#include <CCTextureCache.h>

using namespace cocos2d;

namespace {
// Bounds of what reaches the kit, so that values from files (1e300, NaN) stay finite numbers the
// simulation can add and multiply: particle sizes in pixels, every other length, speed, acceleration,
// angle or time.
constexpr double kMaxSize = 4096;
constexpr double kMaxMagnitude = 1e6;

float bounded(double value, double limit = kMaxMagnitude) {
    // NaN is caught first because std::clamp would return it unchanged. Infinities end at the
    // limit, and 1e300 becomes 1e6 before the conversion to float, whose range it exceeds.
    return std::isnan(value) ? 0.0f : float(std::clamp(value, -limit, limit));
}
float particleSize(double value) {
    return bounded(value, kMaxSize);
}

ccColor4F toColor4F(const QColor& c) {
    return ccColor4F{float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}
CCPoint toCCPoint(const QPointF& p) {
    return CCPoint(bounded(p.x()), bounded(p.y()));
}
} // namespace

double ParticleSettings::emissionRateFor(int maxParticles, double lifespan) {
    // 500 particles living 2 seconds give 250 per second. An infinite or NaN lifespan gives 0 as
    // well.
    return lifespan > 0 && std::isfinite(lifespan) ? maxParticles / lifespan : 0.0;
}

int ParticleSettings::countFrom(double value) {
    // Written as a negation so that NaN, which fails every comparison, also ends here.
    if (!(value > 0))
        return 0;
    // Checked before rounding, since a larger value has no int to convert to. Below the limit 2.5
    // becomes 3 and 0.4 becomes 0.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(std::lround(value));
}

CCParticleSystemQuad* ParticleSettings::build(const char* who) {
    // maxParticles must not be negative here: the unsigned conversion would make it a huge
    // capacity. countFrom() yields no negative counts.
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(unsigned(maxParticles));
    if (!system) {
        qWarning("%s: WARNING: no particle system is built for maxParticles %d", who, maxParticles);
        return nullptr;
    }
    // Read before configure() overwrites them. As 0 means "not set" here, GL_ZERO cannot be chosen
    // through build(), while configure() alone passes a 0 on.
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

// Both failures return before the system is touched, so an existing system keeps its earlier
// texture and file name.
bool ParticleSettings::applyTexture(CCParticleSystemQuad* system) const {
    if (texturePath.isEmpty()) {
        system->setTexture(nullptr);
        system->setTextureFileName(std::string());
        return true;
    }
    if (!kitTextures) {
        // canRead() looks at the format without decoding the whole picture, so damaged image data
        // further in can still pass.
        if (!QImageReader(texturePath).canRead()) {
            qWarning().noquote() << "ParticleSettings: WARNING: cannot load the particle texture"
                                 << texturePath;
            return false;
        }
        system->setTexture(nullptr);
        system->setTextureFileName(texturePath.toStdString());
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
    system->setAngle(bounded(angle));
    system->setAngleVar(bounded(angleVariance));
    system->setBlendFunc(ccBlendFunc{GLenum(blendFuncSource), GLenum(blendFuncDestination)});
    system->setStartColor(toColor4F(startColor));
    system->setStartColorVar(toColor4F(startColorVariance));
    system->setEndColor(toColor4F(finishColor));
    system->setEndColorVar(toColor4F(finishColorVariance));
    system->setStartSize(particleSize(startParticleSize));
    system->setStartSizeVar(particleSize(startParticleSizeVariance));
    system->setEndSize(particleSize(finishParticleSize));
    system->setEndSizeVar(particleSize(finishParticleSizeVariance));
    system->setPosVar(toCCPoint(sourcePositionVariance));
    if (emitterType == Gravity) {
        // The mode comes before its values, because cocos2d's gravity and radius setters expect
        // the matching mode to be in force.
        system->setEmitterMode(kCCParticleModeGravity);
        system->setGravity(toCCPoint(gravity));
        system->setSpeed(bounded(speed));
        system->setSpeedVar(bounded(speedVariance));
        system->setRadialAccel(bounded(radialAcceleration));
        system->setRadialAccelVar(bounded(radialAccelVariance));
        system->setTangentialAccel(bounded(tangentialAcceleration));
        system->setTangentialAccelVar(bounded(tangentialAccelVariance));
    } else if (emitterType == Radius) {
        system->setEmitterMode(kCCParticleModeRadius);
        system->setRotatePerSecond(bounded(rotatePerSecond));
        system->setRotatePerSecondVar(bounded(rotatePerSecondVariance));
        // The radius runs from minRadius at a particle's birth to maxRadius at its end.
        system->setStartRadius(bounded(minRadius));
        system->setStartRadiusVar(bounded(minRadiusVariance));
        system->setEndRadius(bounded(maxRadius));
        system->setEndRadiusVar(bounded(maxRadiusVariance));
    } else if (emitterType != loggedEmitterType) {
        // Only the last value is remembered: 5, 5, 7, 5 logs three times. The field starts at 0, a
        // supported type, so the first unsupported one is logged.
        loggedEmitterType = emitterType;
        qWarning().nospace() << "WARNING: " << who << ": unsupported emitterType: " << emitterType
                             << " should be either 0 (Gravity) or 1 (Radius)";
    }
    system->setStartSpin(bounded(rotationStart));
    system->setStartSpinVar(bounded(rotationStartVariance));
    system->setEndSpin(bounded(rotationEnd));
    system->setEndSpinVar(bounded(rotationEndVariance));
    system->setLife(bounded(particleLifespan));
    system->setLifeVar(bounded(particleLifespanVariance));
    // Any negative duration, -0.5 included, becomes the kit's endless constant instead of being
    // passed on.
    system->setDuration(duration < 0 ? float(kCCParticleDurationInfinity) : bounded(duration));
    // An infinite rate means no emission; bounded() alone would make it a million particles per
    // second.
    system->setEmissionRate(std::isfinite(emissionRate) ? bounded(emissionRate) : 0.0f);
    system->setPositionType(positionType);
}
