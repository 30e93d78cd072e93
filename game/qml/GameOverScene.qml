import QtQuick 2.15
import Lumo 1.0

// The game-over screen: the score of the game just lost, a note when it is a new best score, and the
// way back to the menu. Entering it keeps the best score and reports the achievements reached.
SceneBase {
    id: gameOverScene

    function enterScene() {
        if (window.lastScore > window.maximumHighscore) {
            window.maximumHighscore = window.lastScore
            newHighscoreText.visible = true
        } else {
            newHighscoreText.visible = false
        }
        var grains = window.player.bonusScore
        var deaths = window.player.deaths
        console.debug("FeatherFall: game over, score " + window.lastScore + ", grains " + grains + ", deaths " + deaths)
        if (grains >= 10)
            window.unlockAchievement("grains10")
        if (grains >= 25)
            window.unlockAchievement("grains25")
        if (grains >= 50)
            window.unlockAchievement("grains50")
        if (deaths >= 10)
            window.unlockAchievement("chickendead1")
    }

    BackgroundImage {
        source: Qt.resolvedUrl("img/gameOverScreen-sd.png")
        anchors.centerIn: parent
    }

    MultiResolutionImage {
        source: Qt.resolvedUrl("img/chicken-dead01.png")
        x: 40
        y: 120
        width: 800
        height: 560
        transformOrigin: Item.TopLeft
        scale: 0.3
    }

    MenuText {
        text: qsTr("Game Over")
        y: 40
        font.pixelSize: 35
    }

    MenuText {
        id: scoreText
        objectName: "scoreText"
        text: qsTr("Your score: ") + window.lastScore
        y: 300
    }

    Rectangle {
        visible: newHighscoreText.visible
        anchors.centerIn: newHighscoreText
        width: newHighscoreText.width + 24
        height: newHighscoreText.height + 8
        radius: 4
        color: "#f6e7b8"
        border.color: "#8f2727"
        border.width: 1
    }

    MenuText {
        id: newHighscoreText
        text: qsTr("New highscore!!!")
        anchors.top: scoreText.bottom
        anchors.topMargin: 10
        font.pixelSize: 14
        color: "#8f2727"
        visible: false
    }

    MenuButton {
        text: qsTr("Continue")
        anchors.bottom: gameOverScene.gameWindowAnchorItem.bottom
        anchors.bottomMargin: 30
        onClicked: window.state = "main"
    }

    onBackPressed: window.state = "main"
    Keys.onReturnPressed: window.state = "main"
}
