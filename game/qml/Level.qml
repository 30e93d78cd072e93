import QtQuick 2.15
import Lumo 1.0
import "entities"
import "scripts/levelLogic.js" as LevelLogic

// The henhouse that rises without end. Rows of roosts, grains and windows are made below the screen
// as it moves; the region above the screen pools what has scrolled out and ends the game when the
// chicken touches it, as does the region below the screen.
Item {
    id: level

    width: 320
    height: 480

    property real gridSize: scene.gridSize
    property int roostColumns: Math.round(width / gridSize)
    property real lastY: 0
    property real currentRow: 0
    property alias player: player
    property real levelMovementSpeedMinimum: 20
    property real levelMovementSpeedMaximum: 90
    property int levelMovementDurationTillMaximum: 30
    property real platformCreationProbability: 0.09
    property real coinCreationPropability: 0.3
    property real windowCreationProbability: 0.05
    property real minimumWindowHeightDifference: 300
    property int rowCount: 15
    property int currentScore: 0
    property int lastWindowY: 0
    property real __yOffsetForWindow: scene.__yOffsetForAbsoluteWindowCoordinates

    signal gameLost

    function startGame() {
        currentRow = 0
        lastY = 0
        level.y = 0
        player.x = scene.width / 2
        player.y = 2 * gridSize
        player.score = 0
        player.bonusScore = 0
        player.controller.xAxis = 0
        lastWindowY = 0
        for (var row = 5; row < rowCount; ++row)
            LevelLogic.createRandomRowForRowNumber(row)
        levelMovement.velocity = -levelMovementSpeedMinimum
        levelMovement.start()
        console.debug("FeatherFall: game started")
    }

    function stopGame() {
        levelMovement.stop()
        entityManager.removeAllEntities()
    }

    function pauseGame() {
        levelMovement.stop()
    }

    function resumeGame() {
        levelMovement.start()
    }

    function restartGame() {
        stopGame()
        startGame()
    }

    onYChanged: {
        var dy = level.y - lastY
        if (-dy > gridSize) {
            var n = Math.round(-dy / gridSize)
            for (var i = 0; i < n; ++i) {
                currentRow++
                LevelLogic.createRandomRowForRowNumber(currentRow + rowCount)
                lastY -= gridSize
            }
        }
        // -y / 40, halves away from zero
        var distance = -level.y / 40
        currentScore = distance < 0 ? -Math.round(-distance) : Math.round(distance)
        if (currentScore > player.score + 4)
            player.score = currentScore
    }

    Component.onCompleted: {
        if (!system.isPlatform(System.Meego) && !system.isPlatform(System.Symbian)) {
            entityManager.createPooledEntitiesFromUrl(Qt.resolvedUrl("entities/Roost.qml"), 20)
            entityManager.createPooledEntitiesFromUrl(Qt.resolvedUrl("entities/HenhouseWindow.qml"), 5)
            entityManager.createPooledEntitiesFromUrl(Qt.resolvedUrl("entities/Coin.qml"), 10)
        }
    }

    ParallaxScrollingBackground {
        x: -(368 - level.width) / 2
        y: -(552 - level.height) / 2 - level.y
        sourceImage: Qt.resolvedUrl("img/background-wood2-sd.png")
        mirrorSecondImage: false
        movementVelocity: Qt.point(0, levelMovement.velocity)
        running: levelMovement.running
    }

    Player {
        id: player
        x: scene.width / 2
        y: level.gridSize / 2
        z: 1
    }

    Roost {
        entityId: "playerInitialBlock"
        x: scene.width / 2
        y: 3.5 * level.gridSize
        preventFromRemovalFromEntityManager: true
    }

    BorderRegion {
        variationType: "topRegion"
        x: scene.gameWindowAnchorItem.x
        width: 2 * scene.gameWindowAnchorItem.width
        height: 20
        y: -level.y - (level.__yOffsetForWindow + 20 + 60)
        onPlayerCollision: level.gameLost()
    }

    BorderRegion {
        variationType: "bottomRegion"
        width: 4 * scene.gameWindowAnchorItem.width
        x: level.width / 2 - width / 2
        height: 20
        y: -level.y + scene.gameWindowAnchorItem.height
        onPlayerCollision: level.gameLost()
    }

    MovementAnimation {
        id: levelMovement
        target: level
        property: "y"
        velocity: -level.levelMovementSpeedMinimum
        acceleration: -(level.levelMovementSpeedMaximum - level.levelMovementSpeedMinimum) / level.levelMovementDurationTillMaximum
        minVelocity: -level.levelMovementSpeedMaximum
    }
}
