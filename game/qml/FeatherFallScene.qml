import QtQuick 2.15
import Lumo 1.0

// The playing scene: the physics world, the rising level with the chicken, the steering by keys and
// touch, the score, and the pause menu.
SceneBase {
    id: scene

    gridSize: 48
    // The playfield sits at the bottom of taller windows, so no device sees more of it below.
    sceneAlignmentY: "bottom"

    property alias level: level
    property alias player: level.player
    property alias entityContainer: level

    // Starts a new game; called when the screen is entered.
    function enterScene() {
        level.startGame()
    }

    Keys.forwardTo: [player.controller]

    onBackPressed: {
        level.stopGame()
        window.state = "main"
    }

    PhysicsWorld {
        id: physicsWorld
        z: 10
        updatesPerSecondForPhysics: 60
        gravity.y: -60
        velocityIterations: 5
        positionIterations: 5
    }

    Level {
        id: level
        onGameLost: {
            // Between games the chicken keeps falling; only a running game can be lost.
            if (window.state !== "game")
                return
            level.stopGame()
            window.lastScore = player.totalScore
            player.deaths += 1
            window.state = "gameOver"
        }
    }

    // Touch and mouse steer: right of the window's middle to the right, left of it to the left.
    MouseArea {
        x: scene.gameWindowAnchorItem.x
        y: scene.gameWindowAnchorItem.y
        width: scene.gameWindowAnchorItem.width
        height: scene.gameWindowAnchorItem.height
        function steer(mouseX) {
            player.controller.xAxis = mouseX > width / 2 ? 1 : -1
        }
        onPressed: function(mouse) { steer(mouse.x) }
        onPositionChanged: function(mouse) { if (pressed) steer(mouse.x) }
        onReleased: player.controller.xAxis = 0
    }

    MultiResolutionImage {
        source: Qt.resolvedUrl("img/arrow-left.png")
        width: 48
        height: 48
        opacity: 0.5
        anchors.left: scene.gameWindowAnchorItem.left
        anchors.leftMargin: 10
        anchors.bottom: scene.gameWindowAnchorItem.bottom
        anchors.bottomMargin: 10
    }
    MultiResolutionImage {
        source: Qt.resolvedUrl("img/arrow-left.png")
        mirror: true
        width: 48
        height: 48
        opacity: 0.5
        anchors.right: scene.gameWindowAnchorItem.right
        anchors.rightMargin: 10
        anchors.bottom: scene.gameWindowAnchorItem.bottom
        anchors.bottomMargin: 10
    }

    Text {
        objectName: "scoreText"
        x: 5
        y: scene.gameWindowAnchorItem.y + 5
        z: 20
        text: qsTr("Score: ") + player.totalScore
        color: "white"
        font.family: fontHUD.name
        font.pixelSize: 22
    }

    // Development aid: opens the pause menu.
    Rectangle {
        visible: system.debugBuild
        width: 64
        height: 64
        z: 20
        color: "darkblue"
        anchors.right: scene.gameWindowAnchorItem.right
        anchors.top: scene.gameWindowAnchorItem.top
        Text {
            anchors.centerIn: parent
            text: "Menu"
            color: "white"
            font.pixelSize: 18
        }
        MouseArea {
            anchors.fill: parent
            onClicked: scene.state = "ingameMenu"
        }
    }

    IngameMenu {
        id: ingameMenu
        z: 30
        visible: false
    }

    states: [
        State {
            name: "ingameMenu"
            PropertyChanges { target: ingameMenu; visible: true }
            StateChangeScript { script: level.pauseGame() }
        }
    ]
    transitions: Transition {
        from: "ingameMenu"
        to: ""
        ScriptAction { script: level.resumeGame() }
    }
}
