#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

namespace cocos2d {
class CCParticleSystemQuad;
}

// The settings of one particle effect as the QML particle types hold them (pixels, seconds, degrees,
// colours), and how they are put onto a kit particle system. Shared by Particle (ParticleItem) and
// the older Particles (through CCParticleManager).
struct ParticleSettings {
    enum EmitterType { Gravity = 0, Radius = 1 };

    int emitterType = Gravity;
    QPointF gravity;
    double speed = 0, speedVariance = 0;
    double radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double minRadius = 0, minRadiusVariance = 0, maxRadius = 0, maxRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    int maxParticles = 0;
    double particleLifespan = 0, particleLifespanVariance = 0;
    double emissionRate = 0;
    // Seconds of emission; negative is endless (the kit's -1).
    double duration = -1;
    int blendFuncSource = 1, blendFuncDestination = 771; // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    QColor startColor = QColor(0, 0, 0, 0), startColorVariance = QColor(0, 0, 0, 0);
    QColor finishColor = QColor(0, 0, 0, 0), finishColorVariance = QColor(0, 0, 0, 0);
    double startParticleSize = 0, startParticleSizeVariance = 0;
    double finishParticleSize = 0, finishParticleSizeVariance = 0;
    QPointF sourcePositionVariance;
    double angle = 0, angleVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    int positionType = 0;
    // Path for the kit's texture cache; empty draws plain squares.
    QString texturePath;
    // The unsupported emitter type last logged, so that one value is logged once.
    int loggedEmitterType = 0;
    // False when the system is not drawn by the kit (the QML renderer paints it): the texture is then
    // only checked to be a readable picture and named, not loaded into the kit's texture cache.
    bool kitTextures = true;

    // maxParticles / particleLifespan, or 0 while the lifespan is not positive.
    static double emissionRateFor(int maxParticles, double lifespan);
    // A count from a QML or file number: rounded, NaN and negatives 0, huge values held at INT_MAX.
    static int countFrom(double value);

    // A new system (autoreleased) with every setting and the texture; null with one log line (naming
    // who) when the capacity is 0 or the texture cannot be loaded. Blend factors of 0 become the
    // system's defaults and are written back to blendFuncSource/blendFuncDestination.
    cocos2d::CCParticleSystemQuad* build(const char* who);
    // Every setting except the capacity and the texture onto an existing system; an emitter type other
    // than 0 and 1 is logged once per value (naming who) and its mode's values are left alone.
    void configure(cocos2d::CCParticleSystemQuad* system, const char* who);
    // Loads texturePath onto the system; false (with one log line) when it cannot be loaded.
    bool applyTexture(cocos2d::CCParticleSystemQuad* system) const;
};
