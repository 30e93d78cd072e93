// The engine's movement and input items: a MovementAnimation moves the red square 60 pixels per second,
// a drag on the touch area moves the green square with it, the joystick reports a drag to its rim,
// and a SimpleButton sizes itself around its text.
import QtQuick 2.15
import Lumo 1.0

Item {
    width: 240
    height: 160
    Rectangle { anchors.fill: parent; color: "black" }

    SimpleButton { x: 10; y: 10; text: "Go" }

    Rectangle { id: mover; y: 60; width: 20; height: 20; color: "#ff0000" }
    MovementAnimation { target: mover; property: "x"; velocity: 60; running: true }

    JoystickControllerHUD {
        x: 120
        y: 10
        onControllerXPositionChanged: console.log("conformance: joystick x " + controllerXPosition.toFixed(2))
    }

    Rectangle { id: dragged; x: 10; y: 120; width: 20; height: 20; color: "#00ff00" }
    MultiTouchArea {
        y: 100
        width: 240
        height: 60
        multiTouch.target: dragged
    }
}
