import QtQuick 2.15
import Lumo 1.0

// A coin sound a fifth of a second in, looping background music from the start and a particle fountain.
// The sound files (coin.wav, music.wav) are written beside this file by the test that runs it.
GameWindow {
    width: 320
    height: 240

    Scene {
        width: 320
        height: 240

        Rectangle {
            anchors.fill: parent
            color: "black"
        }

        Sound {
            id: coin
            source: "coin.wav"
        }

        BackgroundMusic {
            source: "music.wav"
        }

        Timer {
            interval: 200
            running: true
            onTriggered: coin.play()
        }

        Particle {
            x: 160
            y: 160
            rotation: -90
            autoStart: true
            maxParticles: 120
            particleLifespan: 1
            speed: 80
            speedVariance: 20
            angleVariance: 20
            startParticleSize: 8
            finishParticleSize: 4
            startColor: Qt.rgba(1, 0.6, 0, 1)
            finishColor: Qt.rgba(1, 0.2, 0, 1)
        }
    }
}
