import QtQuick
import Lumo 1.0

// The physics world a game declares once, in the scene that holds its entities. It has no gravity
// unless the game sets one (e.g. gravity.y: -60), steps updatesPerSecondForPhysics times a second
// (30 suits games that only test collisions; simulation-driven games set 60), fills its parent so that
// its debug view covers the scene, and shows that view in debug builds.
World {
    id: world

    property int updatesPerSecondForPhysics: 30
    // The old misspelled name, still read once at completion so that old games load.
    property int updatesPerSecondForPhyiscs: -10
    property alias debugDraw: debugDraw
    property alias debugDrawVisible: debugDraw.visible

    gravity.y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    timeStep: 1 / updatesPerSecondForPhysics
    frameTime: 1000 / updatesPerSecondForPhysics

    DebugDraw {
        id: debugDraw
        z: 10
        world: world
        anchors.fill: parent
        opacity: 0.5
        visible: typeof system !== "undefined" && system ? system.debugBuild : false
    }

    Component.onCompleted: {
        if (updatesPerSecondForPhyiscs !== -10) {
            console.debug("ERROR: PhysicsWorld: USE OF DEPRECATED PROPERTY updatesPerSecondForPhyiscs - we had a typo in here, please change it to updatesPerSecondForPhysics as the old property is not supported any longer")
            updatesPerSecondForPhysics = updatesPerSecondForPhyiscs
        }
    }
    onChildrenChanged: console.debug("physicsWorld children changed")
    onXChanged: console.debug("the physicsWorld changed its position - this is probably not wanted!?")
}
