import QtQuick 2.15
import Lumo 1.0

// Two parallax layers over a magenta floor that must never show: a vertical one moving down at
// 53 px/s (second and fourth copy flipped), and in front of it a horizontal one of two alternating
// bands moving left at 97 px/s.
GameWindow {
    width: 160
    height: 120

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "#ff00ff" }
        ParallaxScrollingBackground {
            sourceImage: "column.png"
            movementVelocity: Qt.point(0, 53)
        }
        ParallaxScrollingBackground {
            y: 30
            sourceImage: "band.png"
            sourceImage2: "band2.png"
            movementVelocity: Qt.point(-97, 0)
        }
    }
}
