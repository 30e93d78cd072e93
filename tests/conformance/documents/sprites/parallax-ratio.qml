import QtQuick 2.15
import Lumo 1.0

// Parallax ratios other than 1: a band layer at ratio (0.5, 1) moving left at 80 px/s, whose copies
// still lie edge to edge on screen; a ParallaxItem at ratio (0.5, 1) that moves at half the speed of
// the row it hangs in; and one at ratio (1, 0.5), placed by its distance from the window's bottom.
GameWindow {
    width: 160
    height: 120

    Scene {
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "#ff00ff" }
        ParallaxScrollingBackground {
            sourceImage: "band.png"
            sourceImage2: "band2.png"
            movementVelocity: Qt.point(-80, 0)
            ratio: Qt.point(0.5, 1)
        }
        Rectangle {
            y: 60
            width: 160
            height: 60
            color: "#202020"
        }
        Item {
            id: row
            y: 70
            // 60 px/s to the right
            x: 60 * __elapsed
            property real __elapsed: 0
            NumberAnimation on __elapsed { from: 0; to: 10; duration: 10000 }
            Rectangle { width: 10; height: 10; color: "#ff0000" }
            ParallaxItem {
                x: 20
                ratio: Qt.point(0.5, 1)
                Rectangle { width: 10; height: 10; color: "#00ff00" }
            }
        }
        ParallaxItem {
            x: 130
            y: 100
            ratio: Qt.point(1, 0.5)
            Rectangle { width: 10; height: 10; color: "#ffff00" }
        }
    }
}
