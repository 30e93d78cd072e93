import QtQuick 2.15
import Lumo 1.0

// The leaderboard screen without a game network: this device's best score and which of the four
// achievements were reached since the program started.
Item {
    id: board

    anchors.fill: parent

    MultiResolutionImage {
        source: Qt.resolvedUrl("img/mainMenuBackground-sd.png")
        x: lumoGameNetworkScene.gameWindowAnchorItem.x
        y: lumoGameNetworkScene.gameWindowAnchorItem.y
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        spacing: 6

        MenuText {
            text: qsTr("Highscores")
            font.pixelSize: 35
        }
        MenuText {
            text: qsTr("Best on this device: ") + window.maximumHighscore
        }
        MenuText {
            text: qsTr("Online leaderboard not available")
            font.pixelSize: 12
            color: "#fff3c4"
        }
        Item { width: 1; height: 4 }

        AchievementRow { definition: window.achievementDefinitions[0] }
        AchievementRow { definition: window.achievementDefinitions[1] }
        AchievementRow { definition: window.achievementDefinitions[2] }
        AchievementRow { definition: window.achievementDefinitions[3] }
    }

    MenuButton {
        text: qsTr("Back")
        width: 170 * 0.8
        height: 60 * 0.8
        y: lumoGameNetworkScene.gameWindowAnchorItem.y + lumoGameNetworkScene.gameWindowAnchorItem.height - height - 30
        onClicked: window.state = "main"
    }
}
