import QtQuick 2.15
import Lumo 1.0

// The leaderboard screen: the game network's own view, filling the window.
SceneBase {
    id: lumoGameNetworkScene

    property alias gameNetworkView: gameNetworkView

    LumoGameNetworkView {
        id: gameNetworkView
        x: lumoGameNetworkScene.gameWindowAnchorItem.x
        y: lumoGameNetworkScene.gameWindowAnchorItem.y
        width: lumoGameNetworkScene.gameWindowAnchorItem.width
        height: lumoGameNetworkScene.gameWindowAnchorItem.height
        onBackClicked: window.state = "main"
    }

    onBackPressed: window.state = "main"
}
