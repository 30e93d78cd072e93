import QtQuick 2.15

// The challenges page: the player's open challenges and their history.
Item {
    id: page

    property var gameNetworkItem
    readonly property var open: gameNetworkItem && gameNetworkItem.challenges.open ? gameNetworkItem.challenges.open : []
    readonly property var history: gameNetworkItem && gameNetworkItem.challenges.history
                                   ? gameNetworkItem.challenges.history : []

    onVisibleChanged: {
        if (visible && gameNetworkItem && gameNetworkItem.authenticated) {
            gameNetworkItem.showOpenChallengesForLoggedInUser()
            gameNetworkItem.showChallengeHistory()
        }
    }

    Column {
        anchors.fill: parent
        spacing: 6
        Text {
            color: "#f0a830"
            font.pixelSize: 14
            font.bold: true
            text: qsTr("Open challenges")
        }
        Repeater {
            model: page.open
            Text {
                color: "#ffffff"
                font.pixelSize: 12
                text: modelData.challenger.name + ": " + modelData.challenger_score
            }
        }
        Text {
            color: "#f0a830"
            font.pixelSize: 14
            font.bold: true
            text: qsTr("History")
        }
        Repeater {
            model: page.history
            Text {
                color: "#ffffff"
                font.pixelSize: 12
                text: modelData.challenged.name + ": " + modelData.challenger_score + " / "
                      + (modelData.challenged_score === undefined ? "-" : modelData.challenged_score)
            }
        }
        Text {
            visible: page.open.length === 0 && page.history.length === 0
            color: "#aab4c0"
            font.pixelSize: 13
            text: qsTr("No challenges yet")
        }
    }
}
