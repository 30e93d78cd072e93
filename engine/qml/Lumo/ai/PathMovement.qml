import QtQuick
import Lumo

// Moves its owning entity along waypoints ([{x, y}, ...] in the entity's parent coordinates) at a
// constant velocity (pixels per second), turning it towards each next waypoint (0 degrees faces right,
// positive turns clockwise). The path runs `loops` times (Animation.Infinite: forever); with more than
// one pass the last waypoint leads back to the first.
ComponentBase {
    id: pathMovement

    property real velocity: 100
    property variant waypoints
    property int completePathAnimationDuration: 0
    property int rotationAnimationDuration: 200
    property bool rotationAnimationEnabled: true
    property bool running: true
    property bool paused: false
    property int loops: 1
    property int currentWaypointIndex: 0

    property variant __waypointData: []
    property int __loopCount: 0
    property bool __isCompleted: false
    property bool __preventFromIncreasIndexCallWhenPosAnimationIsStopped: false

    signal pathCompleted
    signal waypointReached(int waypointIndex)

    function start() { running = true }
    function stop() { running = false }

    function __hasPath() {
        return waypoints !== undefined && waypoints !== null && waypoints.length >= 2 && velocity > 0
    }

    // Logs why no path can run; true when one can.
    function __checkPath(context) {
        if (waypoints === undefined || waypoints === null || waypoints.length === 0) {
            console.debug("WARNING: PathMovementFast: no waypoints were defined" + context
                          + " - thus no animation can be started!")
            return false
        }
        if (waypoints.length < 2) {
            console.debug("WARNING: PathMovementFast: a path needs at least two waypoints" + context
                          + " - thus no animation can be started!")
            return false
        }
        if (!(velocity > 0)) {
            console.debug("WARNING: PathMovementFast: velocity must be above 0" + context
                          + " - thus no animation can be started!")
            return false
        }
        return true
    }

    function __nextIndex(i) {
        return i + 1 < waypoints.length ? i + 1 : 0
    }

    function __placeOnFirstWaypoint() {
        if (!owningEntity)
            return
        owningEntity.x = waypoints[0].x
        owningEntity.y = waypoints[0].y
    }

    function __stopAnimations() {
        __preventFromIncreasIndexCallWhenPosAnimationIsStopped = true
        posAnimation.stop()
        rotationAnimation.stop()
        __preventFromIncreasIndexCallWhenPosAnimationIsStopped = false
    }

    function __configureSegment() {
        var i = currentWaypointIndex
        var segment = __waypointData[i]
        if (!segment)
            return
        var next = waypoints[__nextIndex(i)]
        rotationAnimation.to = segment.targetRot
        xAnimation.to = next.x
        yAnimation.to = next.y
        xAnimation.duration = segment.duration
        yAnimation.duration = segment.duration
    }

    function __startAnimations() {
        if (!__waypointData[currentWaypointIndex])
            return
        posAnimation.start()
        if (rotationAnimationEnabled)
            rotationAnimation.start()
    }

    function __rebuild() {
        if (!__checkPath(""))
            return
        __stopAnimations()
        currentWaypointIndex = 0
        var data = []
        var total = 0
        for (var i = 0; i < waypoints.length; ++i) {
            if (i === waypoints.length - 1 && loops === 1)
                break
            var from = waypoints[i]
            var to = waypoints[__nextIndex(i)]
            var dx = to.x - from.x
            var dy = to.y - from.y
            var distance = Math.sqrt(dx * dx + dy * dy)
            var duration = 1000 * distance / velocity
            data.push({ "distance": distance, "duration": duration,
                        "targetRot": Math.atan2(dy, dx) * 180 / Math.PI })
            total += duration
        }
        __placeOnFirstWaypoint()
        __waypointData = data
        completePathAnimationDuration = total
        __configureSegment()
        if (running)
            __startAnimations()
    }

    function __increaseWaypointIndex() {
        if (__preventFromIncreasIndexCallWhenPosAnimationIsStopped || !running)
            return
        if (!__hasPath()) {
            console.debug("WARNING: PathMovementFast: no waypoints were defined, and increaseWaypointIndex is "
                          + "called - thus no animation can be started!")
            return
        }
        var n = currentWaypointIndex + 1
        if (n === waypoints.length - 1) {
            __loopCount++
            if (loops !== Animation.Infinite && __loopCount >= loops) {
                currentWaypointIndex = n
                waypointReached(n)
                running = false
                pathCompleted()
                return
            }
        }
        if (n === waypoints.length)
            n = 0
        currentWaypointIndex = n
        waypointReached(n)
        __configureSegment()
        __startAnimations()
    }

    function reset() {
        __stopAnimations()
        if (!__checkPath(", and reset() is called"))
            return
        currentWaypointIndex = 0
        __placeOnFirstWaypoint()
        __configureSegment()
    }

    onRunningChanged: {
        if (!__isCompleted)
            return
        if (running) {
            if (__hasPath()) {
                __configureSegment()
                __startAnimations()
            }
        } else {
            __stopAnimations()
        }
    }
    onWaypointsChanged: if (__isCompleted) __rebuild()
    Component.onCompleted: {
        __isCompleted = true
        __rebuild()
    }

    ParallelAnimation {
        id: posAnimation
        paused: pathMovement.paused && posAnimation.running
        onFinished: pathMovement.__increaseWaypointIndex()
        NumberAnimation { id: xAnimation; target: pathMovement.owningEntity; property: "x" }
        NumberAnimation { id: yAnimation; target: pathMovement.owningEntity; property: "y" }
    }
    RotationAnimation {
        id: rotationAnimation
        target: pathMovement.owningEntity
        property: "rotation"
        direction: RotationAnimation.Shortest
        duration: pathMovement.rotationAnimationDuration
        paused: pathMovement.paused && rotationAnimation.running
    }
}
