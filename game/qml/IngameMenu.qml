import QtQuick 2.15

// The pause menu of the playing scene: go on, or start the game again.
Column {
    spacing: 2
    anchors.centerIn: parent

    MenuButton {
        text: qsTr("Resume")
        onClicked: scene.state = ""
    }
    MenuButton {
        text: qsTr("Restart")
        onClicked: {
            level.restartGame()
            scene.state = ""
        }
    }
}
