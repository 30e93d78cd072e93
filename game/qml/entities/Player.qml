import QtQuick 2.15
import Lumo 1.0
import Box2D 1.0

// The chicken: falls under the world's gravity, is pushed left and right by its controller, stands on
// roosts, picks up grains and keeps the game's score.
EntityBase {
    id: player

    entityType: "player"
    preventFromRemovalFromEntityManager: true

    // Distance score, written by the level.
    property int score: 0
    // Grains collected in this game.
    property int bonusScore: 0
    property int bonusScoreForCoin: 300
    property int totalScore: score + bonusScore * bonusScoreForCoin
    // Games lost since the program started.
    property int deaths: 0
    // Horizontal speed while steering, pixels per second.
    property real rightValue: 250
    property alias controller: twoAxisController
    // Number of roosts touched right now.
    property int blockCollisions: 0
    property bool __isLookingRight: true

    state: blockCollisions === 0 ? "fly" : (twoAxisController.xAxis !== 0 ? "moveLeftRight" : "")
    onStateChanged: console.debug("FeatherFall: the chicken is " + (state === "" ? "standing" : state === "fly" ? "flying" : "walking"))

    MultiResolutionImage {
        id: standingImage
        source: Qt.resolvedUrl("../img/chicken-front.png")
        width: 20
        height: 20
        x: -width / 2
        y: -height / 2
        visible: player.state === ""
    }

    MultiResolutionImage {
        id: walkingImage
        source: Qt.resolvedUrl("../img/chicken-left01.png")
        width: 20
        height: 20
        x: -width / 2
        y: -height / 2
        mirror: player.__isLookingRight
        visible: player.state === "moveLeftRight"
    }

    MultiResolutionImage {
        id: flyingImage
        source: Qt.resolvedUrl("../img/chicken-fly.png")
        width: 25
        height: 20
        x: -width / 2
        y: -height / 2
        visible: player.state === "fly"
    }

    BoxCollider {
        id: collider
        x: standingImage.x
        y: standingImage.y
        width: standingImage.width
        height: standingImage.height
        bodyType: Body.Dynamic
        fixedRotation: true
        linearDamping: 5.0
        friction: 0.6
        restitution: 0
        sleepingAllowed: false

        fixture.onBeginContact: function(other, contactNormal) {
            var entity = other.parent.parent.owningEntity
            if (!entity)
                return
            if (entity.entityType === "coin") {
                entity.removeEntity()
                player.bonusScore += 1
                coinSound.play()
            } else if (entity.entityType === "roost") {
                player.blockCollisions += 1
            }
        }
        fixture.onEndContact: function(other) {
            var entity = other.parent.parent.owningEntity
            if (entity && entity.entityType === "roost")
                player.blockCollisions -= 1
        }
    }

    TwoAxisController {
        id: twoAxisController
        onXAxisChanged: {
            if (xAxis > 0)
                player.__isLookingRight = true
            else if (xAxis < 0)
                player.__isLookingRight = false
        }
    }

    // The damping slows the chicken between ticks, so the steering speed is renewed on every tick.
    Timer {
        interval: 60
        repeat: true
        running: true
        onTriggered: {
            if (twoAxisController.xAxis !== 0)
                collider.linearVelocity = Qt.point(twoAxisController.xAxis * player.rightValue, collider.linearVelocity.y)
        }
    }

    Sound {
        id: coinSound
        source: Qt.resolvedUrl("../snd/pling.wav")
    }
}
