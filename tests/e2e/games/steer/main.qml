import QtQuick 2.15
import Lumo 1.0

// The arrow keys steer a red square through a TwoAxisController; a MovementAnimation scrolls the level
// (a green band) upwards as the game does: from 20 to 90 pixels per second over 30 seconds.
GameWindow {
    width: 320
    height: 240
    activeScene: scene
    // The game window has the key focus on the desktop: it hands the keys to the controller.
    Keys.forwardTo: [controller]

    Scene {
        id: scene
        width: 320
        height: 240

        Rectangle { anchors.fill: parent; color: "#203040" }

        Item {
            id: level
            objectName: "level"
            width: 320
            height: 240
            Rectangle { y: 200; width: 320; height: 20; color: "#00ff00" }
        }
        MovementAnimation {
            target: level
            property: "y"
            velocity: -20
            acceleration: -70 / 30
            minVelocity: -90
            running: true
        }

        Rectangle {
            id: player
            x: 150
            y: 100
            width: 20
            height: 20
            color: "#ff0000"
            TwoAxisController {
                id: controller
                onInputActionPressed: function (name) { console.log("STEER pressed " + name) }
            }
        }
        // 60 pixels per second along the controller's x axis.
        MovementAnimation {
            target: player
            property: "x"
            velocity: controller.xAxis * 60
            running: true
        }
    }
}
