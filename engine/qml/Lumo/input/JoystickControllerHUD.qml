import QtQuick
import Lumo

// An on-screen thumbstick: a touch or mouse drag on the background gives controllerXPosition and
// controllerYPosition from -1 to +1 (positive right of and above the centre) and moves the thumb with
// the finger, within joystickRadius (pixels) of the centre; lifting the finger centres it again.
// Wire it to a TwoAxisController: onControllerXPositionChanged: controller.xAxis = controllerXPosition.
Image {
    id: pad

    property alias backgroundImageSource: pad.source
    property alias thumbSource: thumb.source
    property real controllerXPosition: 0
    property real controllerYPosition: 0
    property real joystickRadius: 50
    property real thumbRadius: joystickRadius / 2

    width: joystickRadius * 2
    height: joystickRadius * 2

    function __validRadius() {
        return joystickRadius > 0 && thumbRadius >= 0
    }

    // x and y: the touch point in the pad's coordinates.
    function setJoystickPosition(x, y) {
        if (!__validRadius())
            return
        var dx = x - width / 2
        var dy = y - height / 2
        var distance = Math.sqrt(dx * dx + dy * dy)
        var angle = Math.atan2(dy, dx)
        var clampedX = dx, clampedY = dy
        if (distance > joystickRadius) {
            clampedX = Math.cos(angle) * joystickRadius
            clampedY = Math.sin(angle) * joystickRadius
        }
        controllerXPosition = clampedX / joystickRadius
        controllerYPosition = -clampedY / joystickRadius
        var travel = joystickRadius - thumbRadius
        if (distance > travel) {
            thumb.x = Math.cos(angle) * travel
            thumb.y = Math.sin(angle) * travel
        } else {
            thumb.x = clampedX
            thumb.y = clampedY
        }
    }

    function resetJoystick() {
        controllerXPosition = 0
        controllerYPosition = 0
        thumb.x = 0
        thumb.y = 0
    }

    property bool __completed: false

    function __checkRadius() {
        if (__completed && !__validRadius())
            console.debug("WARNING: JoystickControllerHUD: joystickRadius must be above 0 and thumbRadius not "
                          + "negative, the pad ignores touches")
    }
    onJoystickRadiusChanged: __checkRadius()
    onThumbRadiusChanged: __checkRadius()

    Component.onCompleted: {
        console.debug("joystick width:", width)
        console.debug("thumb width:", thumb.width)
        __completed = true
        __checkRadius()
    }

    // Places the thumb's resting position at the pad's centre, so that the thumb's x and y are the
    // offsets of its centre from the pad's centre.
    Item {
        x: pad.width / 2 - thumb.width / 2
        y: pad.height / 2 - thumb.height / 2
        Image {
            id: thumb
            objectName: "thumbImage"
            width: pad.thumbRadius * 2
            height: pad.thumbRadius * 2
        }
    }

    MultiTouchArea {
        anchors.fill: parent
        onPressed: pad.setJoystickPosition(mouseX, mouseY)
        onPositionChanged: pad.setJoystickPosition(mouseX, mouseY)
        onReleased: pad.resetJoystick()
    }
}
