import QtQuick 2.15

// Stand-in, until the engine offers MovementAnimation: moves one real property of the target by a
// velocity that changes by an acceleration, bounded by minVelocity and maxVelocity. Driven by Qt's
// animation clock, so a run with a fixed frame step moves the same every time.
Item {
    id: movement

    property var target
    property string property
    property real velocity: 0
    property real acceleration: 0
    property var minVelocity
    property var maxVelocity
    property bool running: false

    // Milliseconds of animation time since the animation last started.
    property real __clock: 0
    property real __lastClock: 0

    signal started
    signal stopped

    function start() {
        running = true
    }

    function stop() {
        running = false
    }

    function __step(dt) {
        if (!target || dt <= 0)
            return
        var v = velocity + acceleration * dt
        if (minVelocity !== undefined && v < minVelocity)
            v = minVelocity
        if (maxVelocity !== undefined && v > maxVelocity)
            v = maxVelocity
        velocity = v
        target[property] += v * dt
    }

    on__ClockChanged: {
        var dt = (__clock - __lastClock) / 1000
        __lastClock = __clock
        if (running)
            __step(dt)
    }
    onRunningChanged: {
        if (running) {
            __lastClock = 0
            clockAnimation.restart()
            started()
        } else {
            clockAnimation.stop()
            stopped()
        }
    }

    NumberAnimation {
        id: clockAnimation
        target: movement
        property: "__clock"
        from: 0
        to: 1000000000
        duration: 1000000000
    }
}
