import QtQuick 2.15
import Lumo 1.0

// The older particle component, kept for existing games (use Particle instead). Its emitter is built by
// the cocos renderer's particle node manager from these properties, or from a particle-designer
// property list (filename). Commands: start(), stop(), stopLivingParticles(). Follows the player's
// settings.particlesEnabled. Without the cocos renderer nothing is drawn.
ParticleSystem {
    id: particles

    property real gravityx: 0
    property real gravityy: 0
    property real speed: 0
    property real speedVariance: 0
    property real radialAcceleration: 0
    property real radialAccelVariance: 0
    property real tangentialAcceleration: 0
    property real tangentialAccelVariance: 0
    property real rotatePerSecond: 0
    property real rotatePerSecondVariance: 0
    property real minRadius: 0
    property real minRadiusVariance: 0
    property real maxRadius: 0
    property real maxRadiusVariance: 0
    property int maxParticles: 0
    property real particleLifespan: 0
    property real particleLifespanVariance: 0
    // 0: start() emits nothing; ParticleSystem.Infinite emits endlessly.
    property real duration: 0
    property int blendFuncSource: 0
    property int blendFuncDestination: 0
    property real startColorRed: 0
    property real startColorGreen: 0
    property real startColorBlue: 0
    property real startColorAlpha: 0
    property real startColorVarianceRed: 0
    property real startColorVarianceGreen: 0
    property real startColorVarianceBlue: 0
    property real startColorVarianceAlpha: 0
    property real finishColorRed: 0
    property real finishColorGreen: 0
    property real finishColorBlue: 0
    property real finishColorAlpha: 0
    property real finishColorVarianceRed: 0
    property real finishColorVarianceGreen: 0
    property real finishColorVarianceBlue: 0
    property real finishColorVarianceAlpha: 0
    property real startParticleSize: 0
    property real startParticleSizeVariance: 0
    property real finishParticleSize: 0
    property real finishParticleSizeVariance: 0
    property real sourcePositionx: 0
    property real sourcePositiony: 0
    property real sourcePositionVariancex: 0
    property real sourcePositionVariancey: 0
    property real angle: 0
    property real angleVariance: 0
    property real rotationStart: 0
    property real rotationStartVariance: 0
    property real rotationEnd: 0
    property real rotationEndVariance: 0
    property int emitterType: ParticleSystem.Gravity
    property int positionType: ParticleSystem.Free
    property bool useAsEntityChild: enabled
    property int particleStatus: ParticleSystem.Loading
    property url filename
    // Particles per second; 0 while the lifespan is 0.
    property real emissionRate: particleLifespan > 0 ? maxParticles / particleLifespan : 0
    property url textureFileName
    property bool requestedPlay: false

    readonly property var __settings: typeof rootGameWindow !== "undefined" && rootGameWindow
                                      ? rootGameWindow.settings : null
    enabled: __settings ? __settings.particlesEnabled : true

    signal start()
    signal stop()
    signal stopLivingParticles()
    // Listened to by the particle node manager.
    signal startSystem()
    signal stopSystem()

    x: sourcePositionx
    y: sourcePositiony

    onStart: {
        if (!enabled)
            return
        if (particleStatus === ParticleSystem.Loading) {
            console.debug("Particles: start() was called, but Particles is in currently loading, so change status to statusRequestsPlay")
            particleStatus = ParticleSystem.RequestsPlay
        } else if (particleStatus === ParticleSystem.Ready || particleStatus === ParticleSystem.Playing) {
            startSystem()
            particleStatus = ParticleSystem.Playing
            console.debug("Particles: changed to status playing")
        }
    }

    onStop: {
        if (particleStatus === ParticleSystem.Playing) {
            stopSystem()
            particleStatus = ParticleSystem.Ready
        } else if (particleStatus === ParticleSystem.RequestsPlay) {
            requestedPlay = false
            particleStatus = ParticleSystem.Ready
        }
    }

    onParticleStatusChanged: {
        if (particleStatus === ParticleSystem.RequestsPlay) {
            requestedPlay = true
        } else if (particleStatus === ParticleSystem.Ready && requestedPlay) {
            requestedPlay = false
            start()
        }
    }
}
