import QtQuick 2.15
import Lumo 1.0

// The main menu: title, best score, Play, and the ways to the leaderboard, the game centre, the
// credits and (in debug builds) the sound switch. The pulsing engine logo offers the engine's site.
SceneBase {
    id: mainScene

    // Which question the open message box asks.
    property bool exitDialogShown: false
    property bool engineSiteDialogShown: false

    MultiResolutionImage {
        source: Qt.resolvedUrl("img/mainMenuBackground-sd.png")
        x: mainScene.gameWindowAnchorItem.x
        y: mainScene.gameWindowAnchorItem.y
    }

    Column {
        spacing: 15
        anchors.horizontalCenter: parent.horizontalCenter
        y: 5

        MenuText {
            text: qsTr("Feather Fall")
            font.pixelSize: 35
        }
        MenuText {
            objectName: "highscoreText"
            text: qsTr("Highscore: ") + window.maximumHighscore
        }
        Item {
            width: 1
            height: 0
        }
        MenuButton {
            text: qsTr("Play")
            textSize: 30
            onClicked: window.state = "game"
        }
        Item {
            width: 1
            height: 25
        }
        MenuButton {
            text: qsTr("Highscores")
            width: 170 * 0.8
            height: 60 * 0.8
            onClicked: {
                window.state = "gameNetwork"
                gameNetwork.showLeaderboard()
            }
        }
        MenuButton {
            text: qsTr("Game Center")
            width: 170 * 0.8
            height: 60 * 0.8
            visible: gameCenter.authenticated
            onClicked: {
                flurry.logEvent("GameCenter.Show")
                gameCenter.showLeaderboard()
            }
        }
        MenuButton {
            text: qsTr("Credits")
            width: 170 * 0.8
            height: 60 * 0.8
            onClicked: window.state = "credits"
        }
        MenuButton {
            text: settings.soundEnabled ? qsTr("Sound on") : qsTr("Sound off")
            width: 170 * 0.8
            height: 60 * 0.8
            visible: system.debugBuild || system.isPlatform(System.Meego) || system.isPlatform(System.Symbian)
            onClicked: settings.soundEnabled = !settings.soundEnabled
        }
    }

    Image {
        id: engineLogo
        source: Qt.resolvedUrl("img/lumo_icon.png")
        height: 55
        width: 55
        fillMode: Image.PreserveAspectFit
        anchors.right: mainScene.gameWindowAnchorItem.right
        anchors.rightMargin: 10
        anchors.bottom: mainScene.gameWindowAnchorItem.bottom
        anchors.bottomMargin: 10

        SequentialAnimation on opacity {
            loops: Animation.Infinite
            NumberAnimation { to: 0.1; duration: 1200 }
            NumberAnimation { to: 1; duration: 1200 }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                flurry.logEvent("MainScene.ShowDialog.LumoWeb")
                mainScene.engineSiteDialogShown = true
                nativeUtils.displayMessageBox(qsTr("Lumo Game Engine"),
                                              qsTr("This game was built with the Lumo game engine, and its source code comes with the engine's free SDK. Do you want to visit the engine's web site?"),
                                              2)
            }
        }
    }

    onBackPressed: {
        exitDialogShown = true
        nativeUtils.displayMessageBox(qsTr("Really quit the game?"), "", 2)
    }

    Keys.onReturnPressed: window.state = "game"

    Connections {
        target: nativeUtils
        function onMessageBoxFinished(accepted) {
            if (window.activeScene !== mainScene)
                return
            if (accepted && mainScene.exitDialogShown) {
                Qt.quit()
            } else if (accepted && mainScene.engineSiteDialogShown) {
                flurry.logEvent("MainScene.Show.LumoWeb")
                nativeUtils.openUrl(String(system.getConfigValue("gameUrl") || ""))
            }
            mainScene.exitDialogShown = false
            mainScene.engineSiteDialogShown = false
        }
    }
}
