import QtQuick 2.15
import Lumo 1.0

// The leaderboard screen: the game network's own view, filling the window. Where the engine has no
// game network, a board of this device's best score and achievements takes its place.
SceneBase {
    id: lumoGameNetworkScene

    readonly property var gameNetworkView: viewLoader.status === Loader.Ready ? viewLoader.item : null

    Loader {
        id: viewLoader
        x: lumoGameNetworkScene.gameWindowAnchorItem.x
        y: lumoGameNetworkScene.gameWindowAnchorItem.y
        width: lumoGameNetworkScene.gameWindowAnchorItem.width
        height: lumoGameNetworkScene.gameWindowAnchorItem.height
        source: "GameNetworkView.qml"
    }

    Connections {
        target: lumoGameNetworkScene.gameNetworkView
        ignoreUnknownSignals: true
        function onBackClicked() { window.state = "main" }
    }

    LocalScoreBoard {
        visible: viewLoader.status === Loader.Error
    }

    onBackPressed: window.state = "main"
}
