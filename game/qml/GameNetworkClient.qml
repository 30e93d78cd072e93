import QtQuick 2.15
import Lumo 1.0

// FeatherFall's game network client: game 2 with its secret from the game's configuration, the four
// achievements, and the leaderboard view of the game-network screen.
LumoGameNetwork {
    id: gameNetwork

    gameId: Number(system.getConfigValue("gameNetworkGameId") || 2)
    secret: String(system.getConfigValue("gameNetworkSecret") || "")
    gameNetworkView: lumoGameNetworkScene.gameNetworkView
    facebookItem: facebook
    gameCenterItem: gameCenter

    // One Achievement element per definition of the main document.
    achievements: window.achievementDefinitions.map(function(definition) {
        return achievementComponent.createObject(gameNetwork, definition)
    })

    Component {
        id: achievementComponent
        Achievement {}
    }
}
