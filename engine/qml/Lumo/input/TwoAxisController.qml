import QtQuick
import Lumo

// Turns keys into named input actions and two axes for game logic. Place it inside an entity and let
// the focused item forward its keys to it (Keys.forwardTo: [controller]). Only "left", "right", "up"
// and "down" move an axis (xAxis: -1 left, +1 right; yAxis: +1 up, -1 down); every action has a pressed
// flag and raises inputActionPressed / inputActionReleased once per press. Auto-repeated key events of a
// held key are ignored. Other code (a touch area, a joystick, a steering helper) may write the axes.
ScriptComponent {
    id: controller

    property real xAxis: 0
    property real yAxis: 0
    property variant inputActionsToKeyCode: {
        "up": Qt.Key_Up,
        "down": Qt.Key_Down,
        "left": Qt.Key_Left,
        "right": Qt.Key_Right,
        "fire": Qt.Key_Return
    }

    signal inputActionPressed(string actionName)
    signal inputActionReleased(string actionName)

    objectName: "TwoAxisController"
    javaScriptSourceUrl: Qt.resolvedUrl("TwoAxisControllerComponent.js")

    function isPressed(actionName) {
        var script = controller.script()
        return script.isPressed ? script.isPressed(actionName) : undefined
    }

    function setInputActionPressedStatus(actionName, isPressed) {
        controller.script().setPressed(actionName, isPressed)
        if (isPressed)
            inputActionPressed(actionName)
        else
            inputActionReleased(actionName)
    }

    property bool __completed: false

    // Every key of the map must be a key code (Qt.Key_...); an action with anything else is never
    // pressed by a key.
    function __checkKeyMap() {
        var map = inputActionsToKeyCode
        for (var actionName in map) {
            if (typeof map[actionName] !== "number")
                console.debug("WARNING: TwoAxisController: the key of action \"" + actionName + "\" is not a key code ("
                              + map[actionName] + "), no key presses it")
        }
    }
    onInputActionsToKeyCodeChanged: if (__completed) __checkKeyMap()
    Component.onCompleted: {
        __completed = true
        __checkKeyMap()
    }

    function __handleKey(event, pressed) {
        event.accepted = false // a key that no action uses goes on to the other items
        if (event.isAutoRepeat || !enabled)
            return
        var map = inputActionsToKeyCode
        for (var actionName in map) {
            if (map[actionName] !== event.key)
                continue
            if (pressed) {
                if (actionName === "left")
                    xAxis = -1
                else if (actionName === "right")
                    xAxis = 1
                else if (actionName === "up")
                    yAxis = 1
                else if (actionName === "down")
                    yAxis = -1
            } else {
                if (actionName === "left" && xAxis === -1)
                    xAxis = 0
                else if (actionName === "right" && xAxis === 1)
                    xAxis = 0
                else if (actionName === "up" && yAxis === 1)
                    yAxis = 0
                else if (actionName === "down" && yAxis === -1)
                    yAxis = 0
            }
            setInputActionPressedStatus(actionName, pressed)
            event.accepted = true
        }
    }

    Keys.onPressed: function (event) { __handleKey(event, true) }
    Keys.onReleased: function (event) { __handleKey(event, false) }
}
