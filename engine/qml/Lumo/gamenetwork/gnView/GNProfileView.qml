import QtQuick 2.15

// The profile page: the player's name and number, and their best scores.
Item {
    id: page

    property var gameNetworkItem

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        spacing: 10
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#ffffff"
            font.pixelSize: 18
            font.bold: true
            text: page.gameNetworkItem ? page.gameNetworkItem.user.displayName : ""
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#aab4c0"
            font.pixelSize: 12
            text: page.gameNetworkItem && page.gameNetworkItem.user.userId !== 0
                  ? qsTr("Player number ") + page.gameNetworkItem.user.userId : qsTr("Not connected")
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#f0a830"
            font.pixelSize: 14
            text: qsTr("Best score: ") + (page.gameNetworkItem ? page.gameNetworkItem.userHighscoreForCurrentActiveLeaderboard : 0)
        }
        GNButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Change name")
            visible: typeof nativeUtils !== "undefined"
            onClicked: nativeUtils.displayTextInput(qsTr("Your name"), qsTr("The name others see on the leaderboards"),
                                                    "", page.gameNetworkItem.userName)
        }
    }

    Connections {
        target: typeof nativeUtils !== "undefined" ? nativeUtils : null
        ignoreUnknownSignals: true
        function onTextInputFinished(accepted, enteredText) {
            if (page.visible && accepted && page.gameNetworkItem)
                page.gameNetworkItem.updateUserName(enteredText)
        }
    }
}
