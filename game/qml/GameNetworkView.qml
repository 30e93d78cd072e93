import QtQuick 2.15
import Lumo 1.0

// The game network's leaderboard and achievement view, from the engine's library.
LumoGameNetworkView {
    anchors.fill: parent
}
