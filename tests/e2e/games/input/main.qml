import QtQuick 2.15
import Lumo 1.0

// Every input item of the engine in one scene; each logs what it reports as "INPUT ..." lines.
GameWindow {
    width: 320
    height: 240
    activeScene: scene
    // The game window has the key focus on the desktop: it hands the keys to the controller.
    Keys.forwardTo: [controller]

    function p(v) { return Math.round(v.x) + "," + Math.round(v.y) }

    Scene {
        id: scene
        width: 320
        height: 240

        Rectangle { anchors.fill: parent; color: "#203040" }

        Item {
            id: player
            TwoAxisController {
                id: controller
                onInputActionPressed: function (name) { console.log("INPUT controller pressed " + name) }
                onInputActionReleased: function (name) { console.log("INPUT controller released " + name) }
                onXAxisChanged: console.log("INPUT controller xAxis " + xAxis)
                onYAxisChanged: console.log("INPUT controller yAxis " + yAxis)
            }
        }

        MultiTouchArea {
            width: 160
            height: 160
            onPressed: function (e) { console.log("INPUT area pressed " + p(e.center)) }
            onPositionChanged: function (e) { console.log("INPUT area position " + p(e.center)) }
            onPinchStarted: function (e) { console.log("INPUT area pinchStarted " + p(e.center)) }
            onPinchUpdated: function (e) { console.log("INPUT area pinchUpdated " + e.scale.toFixed(2)) }
            onPinchFinished: console.log("INPUT area pinchFinished")
            onReleased: console.log("INPUT area released")
            onClicked: console.log("INPUT area clicked")
            onSwipeUp: console.log("INPUT area swipeUp")
            onSwipeDown: console.log("INPUT area swipeDown")
            onSwipeLeft: console.log("INPUT area swipeLeft")
            onSwipeRight: console.log("INPUT area swipeRight")
        }

        JoystickControllerHUD {
            x: 200
            y: 20
            onControllerXPositionChanged: console.log("INPUT joystick x " + controllerXPosition.toFixed(2))
            onControllerYPositionChanged: console.log("INPUT joystick y " + controllerYPosition.toFixed(2))
        }

        SimpleButton {
            x: 200
            y: 180
            text: "Go"
            onClicked: console.log("INPUT button clicked")
        }

        Accelerometer {
            onReadingChanged: console.log("INPUT accel " + reading.x + "," + reading.y + "," + reading.z)
        }
    }
}
