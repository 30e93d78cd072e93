import QtQuick 2.15

// Stand-in, until the engine offers TwoAxisController: the arrow keys forwarded to it set xAxis and
// yAxis to -1, 0 or +1; any code may also write the axes.
Item {
    id: controller

    objectName: "TwoAxisController"
    property real xAxis: 0
    property real yAxis: 0
    property var __pressed: ({})

    signal inputActionPressed(string actionName)
    signal inputActionReleased(string actionName)

    function isPressed(actionName) {
        return __pressed[actionName] === true
    }

    function __action(key) {
        if (key === Qt.Key_Left)
            return "left"
        if (key === Qt.Key_Right)
            return "right"
        if (key === Qt.Key_Up)
            return "up"
        if (key === Qt.Key_Down)
            return "down"
        if (key === Qt.Key_Return)
            return "fire"
        return ""
    }

    function __update() {
        xAxis = (__pressed["right"] ? 1 : 0) - (__pressed["left"] ? 1 : 0)
        yAxis = (__pressed["up"] ? 1 : 0) - (__pressed["down"] ? 1 : 0)
    }

    Keys.onPressed: function(event) {
        var action = __action(event.key)
        if (action === "" || event.isAutoRepeat)
            return
        __pressed[action] = true
        if (action !== "fire")
            __update()
        inputActionPressed(action)
        event.accepted = true
    }
    Keys.onReleased: function(event) {
        var action = __action(event.key)
        if (action === "" || event.isAutoRepeat)
            return
        __pressed[action] = false
        if (action !== "fire")
            __update()
        inputActionReleased(action)
        event.accepted = true
    }
}
