import QtQuick 2.15
import Lumo 1.0

// Particle effects: an orange fountain of textured particles rising from (50, 100) and falling back
// under gravity, and a blue-green spiral of plain squares around (120, 60) that grow outwards. The kit's
// random source starts from the same seed in both renderers, so the same particles are born.
GameWindow {
    width: 160
    height: 120

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "black" }
        Particle {
            x: 50
            y: 100
            rotation: -90
            autoStart: true
            maxParticles: 60
            particleLifespan: 1.2
            speed: 70
            speedVariance: 20
            angleVariance: 20
            gravity: Qt.point(0, -60)
            startParticleSize: 6
            finishParticleSize: 3
            textureFileName: "dot.png"
            startColor: Qt.rgba(1, 0.5, 0, 1)
            finishColor: Qt.rgba(1, 0.2, 0, 1)
        }
        Particle {
            x: 120
            y: 60
            autoStart: true
            emitterType: Particle.Radius
            maxParticles: 50
            particleLifespan: 2
            minRadius: 4
            maxRadius: 30
            rotatePerSecond: 120
            angleVariance: 180
            startParticleSize: 4
            finishParticleSize: 4
            startColor: Qt.rgba(0, 0.6, 1, 1)
            finishColor: Qt.rgba(0, 1, 0.4, 1)
        }
    }
}
