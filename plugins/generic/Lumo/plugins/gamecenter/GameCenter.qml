import QtQml 2.15

// Desktop stand-in for the platform's game centre: there is no such service on this platform, so the
// player never signs in (authenticated stays false). Every call is accepted, logged at debug level and
// otherwise does nothing.
QtObject {
    id: gameCenter

    // True while a player is signed in to the game centre.
    readonly property bool authenticated: false

    function authenticateLocalPlayer() {
        console.debug("GameCenter: authenticateLocalPlayer(): no game centre on this platform")
    }

    // The signed-in player's best score on the service; 0 without a player.
    function getGameCenterScore() {
        console.debug("GameCenter: getGameCenterScore(): 0, nobody is signed in")
        return 0
    }

    function showLeaderboard() {
        console.debug("GameCenter: showLeaderboard(): no game centre on this platform")
    }

    function reportScore(score, leaderboard) {
        console.debug("GameCenter: reportScore(" + score + (leaderboard !== undefined ? ", " + leaderboard : "")
                      + "): not sent, nobody is signed in")
    }

    function reportAchievement(key, percent, bannerVisible) {
        console.debug("GameCenter: reportAchievement(" + key + ", " + percent + ", " + (bannerVisible === true)
                      + "): not sent, nobody is signed in")
    }
}
