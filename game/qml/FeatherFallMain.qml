import QtQuick 2.15
import Lumo 1.0
import Lumo.plugins.gamecenter 1.0
import Lumo.plugins.flurry 1.0
import Lumo.plugins.facebook 1.0

// FeatherFall: a chicken falls through an endlessly rising henhouse. The window holds the five
// screens (main menu, game, game over, credits, leaderboard), the game network, the plugin services,
// the background music and the entity manager; its state is the screen shown.
GameWindow {
    id: window

    width: 640
    height: 960
    fpsTextItem.color: "white"

    property alias level: scene.level
    property alias player: scene.player
    // Best score of this device, kept in the settings store and reported to the game network.
    property int maximumHighscore: 0
    // Total score of the last finished game.
    property int lastScore: 0
    // The screen before the current one, for the analytics.
    property string lastActiveState: ""
    state: "main"

    function sceneForState(name) {
        if (name === "game")
            return scene
        if (name === "gameOver")
            return gameOverScene
        if (name === "credits")
            return creditsScene
        if (name === "gameNetwork")
            return lumoGameNetworkScene
        return mainScene
    }

    function timedEventForState(name) {
        return {
            "main": "Display.Main",
            "game": "Display.Game",
            "gameOver": "Display.GameOver",
            "credits": "Display.Credits",
            "gameNetwork": "Display.LumoGameNetwork"
        }[name]
    }

    function unlockAchievement(key) {
        console.debug("FeatherFall: achievement " + key + " reached")
        gameNetwork.unlockAchievement(key, true)
    }

    function showMessage(title, text) {
        nativeUtils.displayMessageBox(title, text === undefined ? "" : text)
    }

    onStateChanged: {
        activeScene = sceneForState(state)
        if (lastActiveState !== "") {
            flurry.endTimedEvent(timedEventForState(lastActiveState))
            if (lastActiveState === "game")
                flurry.logEvent("Game.Finished", {
                                    "score": lastScore,
                                    "collectedCorns": player.bonusScore,
                                    "scoreForCorns": player.bonusScore * player.bonusScoreForCoin
                                })
        }
        flurry.logTimedEvent(timedEventForState(state))
        lastActiveState = state
        console.debug("FeatherFall: screen " + state)
        if (state === "game")
            scene.enterScene()
        else if (state === "gameOver")
            gameOverScene.enterScene()
    }

    // Stores and reports a new best score; a lower one than stored is neither stored nor reported.
    onMaximumHighscoreChanged: {
        var stored = settings.getValue("maximumHighscore")
        if (!stored || maximumHighscore >= stored) {
            settings.setValue("maximumHighscore", maximumHighscore)
            gameNetwork.reportScore(maximumHighscore)
        }
        console.debug("FeatherFall: best score " + maximumHighscore)
    }

    on__ScaleImageSuffixListChanged: {
        if (__scaleImageSuffixList && __scaleImageSuffixList.length > 0)
            console.debug("FeatherFall: pictures " + __scaleImageSuffixList[0] + " at scale " + xScaleForActiveScene.toFixed(3))
    }

    Component.onCompleted: {
        var stored = settings.getValue("maximumHighscore")
        if (stored)
            maximumHighscore = stored
        gameCenter.authenticateLocalPlayer()
        if (typeof translation !== "undefined")
            translation.useSystemLanguage = true
        if (typeof lumoScheduler !== "undefined"
                && (system.isPlatform(System.IOS) || system.isPlatform(System.Mac) || system.isPlatform(System.Android)))
            lumoScheduler.schedulingMethod = LumoScheduler.None
    }

    BackgroundMusic {
        id: backgroundMusic
        source: system.isPlatform(System.Meego) || system.isPlatform(System.Symbian) || system.isPlatform(System.BlackBerry)
                ? Qt.resolvedUrl("snd/bg-slow-mono.ogg") : Qt.resolvedUrl("snd/bg-slow.wav")
    }

    FontLoader {
        id: fontHUD
        source: "fonts/DotGothic16-Latin.ttf"
    }

    GameCenter {
        id: gameCenter
        onAuthenticatedChanged: {
            if (!authenticated)
                return
            var score = gameCenter.getGameCenterScore()
            if (score > window.maximumHighscore)
                window.maximumHighscore = score
        }
    }

    Facebook {
        id: facebook
        appId: String(system.getConfigValue("facebookAppId") || "")
        readPermissions: ["email", "read_friendlists"]
        publishPermissions: ["publish_actions"]
    }

    Flurry {
        id: flurry
        applicationKey: String(system.getConfigValue("flurryApplicationKey") || "")
    }

    LumoGameNetwork {
        id: gameNetwork
        // The game's number, secret and service address come from the "gameNetwork" entry of the
        // game's configuration.
        gameNetworkView: lumoGameNetworkScene.gameNetworkView
        facebookItem: facebook
        gameCenterItem: gameCenter

        achievements: [
            Achievement {
                key: "grains10"
                name: "Hobby Collector"
                iconSource: Qt.resolvedUrl("img/achievement_10grains.png")
                target: 10
                points: 10
                description: "Collect at least 10 grains in one game"
                descriptionAfterUnlocking: "Collected at least 10 grains in one game"
            },
            Achievement {
                key: "grains25"
                name: "Passionate Collector"
                iconSource: Qt.resolvedUrl("img/achievement_25grains.png")
                target: 25
                points: 25
                description: "Collect at least 25 grains in one game"
                descriptionAfterUnlocking: "Collected at least 25 grains in one game"
            },
            Achievement {
                key: "grains50"
                name: "Obsessed Collector"
                iconSource: Qt.resolvedUrl("img/achievement_50grains.png")
                target: 50
                points: 50
                description: "Collect at least 50 grains in one game"
                descriptionAfterUnlocking: "Collected at least 50 grains in one game"
            },
            Achievement {
                key: "chickendead1"
                name: "Empty Henhouse"
                iconSource: Qt.resolvedUrl("img/achievement_chickendead.png")
                target: 10
                points: 15
                description: "The chicken dies 10 times in a row"
                descriptionAfterUnlocking: "The chicken died 10 times in a row"
            }
        ]
    }

    Connections {
        target: gameNetwork
        function onUserScoresInitiallySyncedChanged() {
            if (!gameNetwork.userScoresInitiallySynced)
                return
            var serverScore = gameNetwork.userHighscoreForCurrentActiveLeaderboard
            if (window.maximumHighscore > 0 && window.maximumHighscore > serverScore)
                gameNetwork.reportScore(window.maximumHighscore)
            else if (serverScore > window.maximumHighscore)
                window.maximumHighscore = serverScore
        }
        function onAchievementUnlocked(key) {
            if (!system.publishBuild)
                window.showMessage("Achievement unlocked with key " + key)
        }
        function onNewHighscore(leaderboard, highscore) {
            if (!system.publishBuild)
                window.showMessage("New highscore reached for leaderboard " + leaderboard + ": " + Math.round(highscore))
        }
        function onFacebookSuccessfullyConnected() {
            window.showMessage(qsTr("Facebook Connected"), qsTr("You just successfully connected to facebook, congrats!"))
        }
        function onFacebookSuccessfullyDisconnected() {
            window.showMessage(qsTr("Facebook Disconnected"), qsTr("You just successfully disconnected from facebook..."))
        }
        function onFacebookConnectionError(error) {
            // Only the error's id and description are shown: never a token or a request.
            var shown = {}
            if (error && error.errorId !== undefined)
                shown.errorId = error.errorId
            if (error && error.description !== undefined)
                shown.description = error.description
            window.showMessage(qsTr("Facebook Error"), JSON.stringify(shown))
        }
    }

    MainScene {
        id: mainScene
    }

    FeatherFallScene {
        id: scene
    }

    GameOverScene {
        id: gameOverScene
    }

    CreditsScene {
        id: creditsScene
    }

    LumoGameNetworkScene {
        id: lumoGameNetworkScene
    }

    EntityManager {
        id: entityManager
        entityContainer: scene.entityContainer
        poolingEnabled: true
    }

    states: [
        State {
            name: "main"
            PropertyChanges { target: mainScene; opacity: 1 }
        },
        State {
            name: "game"
            PropertyChanges { target: scene; opacity: 1 }
        },
        State {
            name: "gameOver"
            PropertyChanges { target: gameOverScene; opacity: 1 }
        },
        State {
            name: "credits"
            PropertyChanges { target: creditsScene; opacity: 1 }
        },
        State {
            name: "gameNetwork"
            PropertyChanges { target: lumoGameNetworkScene; opacity: 1 }
        }
    ]
}
