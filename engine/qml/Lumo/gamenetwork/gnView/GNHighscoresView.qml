import QtQuick 2.15

// The leaderboard page: time frames, one page of scores, the player's own place below it when it is
// not on the page, and "load more" while the service has more.
Item {
    id: page

    property var gameNetworkItem
    property string leaderboard: "defaultLeaderboard"
    // "alltime", "week" or "day".
    property string timeFrame: "alltime"
    readonly property int timeLimit: timeFrame === "day" ? 24 : timeFrame === "week" ? 168 : 0
    property var pageData: null

    function refresh() {
        if (gameNetworkItem && visible)
            gameNetworkItem.getLeaderboardScores(leaderboard, timeLimit, false)
    }

    onVisibleChanged: refresh()
    onTimeFrameChanged: { pageData = null; refresh() }
    onLeaderboardChanged: { pageData = null; refresh() }
    onGameNetworkItemChanged: refresh()

    Connections {
        target: page.gameNetworkItem ? page.gameNetworkItem : null
        ignoreUnknownSignals: true
        function onLeaderboardScoresReceived(key, friendsOnly, timeLimit, data) {
            if (key === page.leaderboard && timeLimit === page.timeLimit && !friendsOnly)
                page.pageData = data
        }
        function onUserAuthenticated() { page.refresh() }
        function onUserScoreInSync() { page.refresh() }
    }

    Row {
        id: frames
        spacing: 6
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        Repeater {
            model: [["alltime", qsTr("All Time")], ["week", qsTr("This Week")], ["day", qsTr("Today")]]
            GNButton {
                text: modelData[1]
                selected: page.timeFrame === modelData[0]
                onClicked: page.timeFrame = modelData[0]
            }
        }
    }

    ListView {
        id: list
        anchors { left: parent.left; right: parent.right; top: frames.bottom; topMargin: 8; bottom: footer.top }
        clip: true
        model: page.pageData && page.pageData.scores ? page.pageData.scores : []
        delegate: Rectangle {
            width: list.width
            height: 26
            color: index % 2 ? "#263242" : "#2e3b4e"
            Text {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 34
                text: modelData.pos + "."
                color: "#f0a830"
                font.pixelSize: 13
                font.bold: true
            }
            Text {
                x: 44
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 120
                elide: Text.ElideRight
                text: /^[0-9]/.test(modelData.user.name) ? qsTr("Player ") + modelData.user.name : modelData.user.name
                color: "#ffffff"
                font.pixelSize: 13
            }
            Text {
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: modelData.value
                color: "#ffffff"
                font.pixelSize: 13
                font.bold: true
            }
        }
        Text {
            anchors.centerIn: parent
            visible: list.count === 0
            color: "#aab4c0"
            font.pixelSize: 13
            text: !page.gameNetworkItem || !page.gameNetworkItem.authenticated ? qsTr("Not connected")
                  : page.pageData ? qsTr("No scores yet") : qsTr("Loading...")
        }
    }

    Column {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        spacing: 4
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: page.pageData !== null && page.pageData.pos > (page.pageData.scores ? page.pageData.scores.length : 0)
            color: "#f0a830"
            font.pixelSize: 13
            text: page.pageData ? qsTr("Your place: ") + page.pageData.pos + "   " + page.pageData.value : ""
        }
        GNButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.pageData !== null && page.pageData.total_count > page.pageData.per_page
            text: qsTr("Load more")
            onClicked: page.gameNetworkItem.loadMore(page.leaderboard, page.timeLimit, false)
        }
    }
}
