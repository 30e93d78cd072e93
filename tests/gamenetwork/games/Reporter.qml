import QtQuick 2.15
import Lumo 1.0

// A small game's use of the game network: three scores and one achievement, then the leaderboard.
// online: false reports and quits once the writes wait in the offline queue; true waits until the
// service has them, shows the leaderboard and saves a screenshot.
GameWindow {
    id: window
    width: 320
    height: 480

    property bool online: false
    property bool reported: false

    LumoGameNetwork {
        id: gameNetwork
        gameNetworkView: view
        achievements: [
            Achievement { key: "grains10"; name: "Hobby Collector"; description: "Collect 10 grains"; target: 10; points: 10 },
            Achievement { key: "chickendead1"; name: "Empty Henhouse"; description: "Lose 10 games"; target: 10; points: 15 }
        ]
        // The client's waits follow the wall clock, so a fixed-step run whose frames draw nothing (and
        // so pass game time far faster than a reply comes) still waits two real seconds for an answer.
        Component.onCompleted: { api.requestTimeout = 2000; api.retryInterval = 50 }
    }

    LumoGameNetworkView {
        id: view
        anchors.fill: parent
    }

    Timer {
        interval: 16
        repeat: true
        running: true
        property int readyFrames: 0
        onTriggered: {
            if (!window.online && !window.reported) {
                window.reported = true
                gameNetwork.reportScore(10)
                gameNetwork.reportScore(30)
                gameNetwork.reportScore(20)
                gameNetwork.unlockAchievement("grains10", true)
                return
            }
            if (!window.online) {
                if (gameNetwork.connectionError && gameNetwork.offlineSendingQueue.length === 4) {
                    console.log("REPORTED offline queue=" + gameNetwork.offlineSendingQueue.length
                                + " best=" + gameNetwork.userHighscoreForCurrentActiveLeaderboard)
                    Qt.quit()
                }
                return
            }
            if (gameNetwork.offlineSendingQueue.length === 0 && gameNetwork.userInitiallyInSync && view.children.length > 0) {
                if (readyFrames === 0)
                    gameNetwork.showLeaderboard()
                if (++readyFrames === 40) {
                    console.log("SYNCED best=" + gameNetwork.userHighscoreForCurrentActiveLeaderboard
                                + " unlocked=" + gameNetwork.achievements[0].unlocked)
                    system.captureScreenshot("gamenetwork-view.png", 0, 0, window.width, window.height)
                    Qt.quit()
                }
            }
        }
    }
}
