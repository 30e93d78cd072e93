import QtQuick 2.15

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
        spacing: 10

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
        Item { width: 1; height: 10 }

        Repeater {
            model: window.achievementDefinitions
            delegate: Item {
                width: 280
                height: 56
                readonly property bool reached: window.unlockedAchievements.indexOf(modelData.key) >= 0

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: "#2b160a"
                    opacity: 0.6
                }
                Image {
                    x: 6
                    y: 4
                    width: 48
                    height: 48
                    source: modelData.iconSource
                    opacity: parent.reached ? 1 : 0.35
                }
                Text {
                    x: 62
                    y: 8
                    text: modelData.name
                    color: parent.reached ? "#f1ed00" : "#c9b48a"
                    font.family: fontHUD.name
                    font.pixelSize: 16
                }
                Text {
                    x: 62
                    y: 30
                    width: 212
                    text: parent.reached ? modelData.descriptionAfterUnlocking : modelData.description
                    color: "#fff3c4"
                    font.family: fontHUD.name
                    font.pixelSize: 11
                    elide: Text.ElideRight
                }
            }
        }
    }

    MenuButton {
        text: qsTr("Back")
        width: 170 * 0.8
        height: 60 * 0.8
        y: lumoGameNetworkScene.gameWindowAnchorItem.y + lumoGameNetworkScene.gameWindowAnchorItem.height - height - 30
        onClicked: window.state = "main"
    }
}
