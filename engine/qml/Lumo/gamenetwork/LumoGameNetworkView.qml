import QtQuick 2.15
import "gnView"

// The game network's screens: highscores (with their time frames), achievements, challenges, the
// player's profile and an about page, under a navigation header with a back button. The facade
// (`LumoGameNetwork`) gives itself to its `gameNetworkView`.
Rectangle {
    id: view

    property var gameNetworkItem
    // "highscores", "achievements", "challenges", "profile" or "about".
    property string currentPage: "highscores"
    property string leaderboard: gameNetworkItem ? gameNetworkItem.currentActiveLeaderboard : "defaultLeaderboard"

    signal backClicked

    color: "#1b2330"

    function showLeaderboard(key, timeFrame) {
        if (key)
            highscores.leaderboard = key
        if (timeFrame === "day" || timeFrame === "week" || timeFrame === "alltime")
            highscores.timeFrame = timeFrame
        currentPage = "highscores"
        highscores.refresh()
    }

    function showPage(name) {
        currentPage = name
    }

    Rectangle {
        id: header
        width: parent.width
        // The tabs wrap onto a second row where the view is too narrow for one (a portrait phone).
        height: Math.max(40, pages.height + 12)
        color: "#2a3646"
        GNButton {
            id: back
            x: 6
            y: 6
            text: "<"
            onClicked: view.backClicked()
        }
        // Laid out by bindings, not by a positioner, so that the rows follow the width at once in
        // either renderer.
        Item {
            id: pages
            x: back.x + back.width + 6
            y: 6
            width: header.width - x - 6
            height: childrenRect.height
            Repeater {
                id: tabs
                model: [["highscores", qsTr("Highscores")], ["achievements", qsTr("Achievements")],
                        ["challenges", qsTr("Challenges")], ["profile", qsTr("Profile")], ["about", qsTr("About")]]
                GNButton {
                    readonly property Item before: index > 0 ? tabs.itemAt(index - 1) : null
                    readonly property bool startsRow: !before || before.x + before.width + 4 + width > pages.width
                    x: startsRow ? 0 : before.x + before.width + 4
                    y: !before ? 0 : startsRow ? before.y + before.height + 4 : before.y
                    text: modelData[1]
                    selected: view.currentPage === modelData[0]
                    onClicked: view.currentPage = modelData[0]
                }
            }
        }
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: 8 }
        GNHighscoresView {
            id: highscores
            anchors.fill: parent
            visible: view.currentPage === "highscores"
            gameNetworkItem: view.gameNetworkItem
            leaderboard: view.leaderboard
        }
        GNAchievementsView {
            anchors.fill: parent
            visible: view.currentPage === "achievements"
            gameNetworkItem: view.gameNetworkItem
        }
        GNChallengesView {
            anchors.fill: parent
            visible: view.currentPage === "challenges"
            gameNetworkItem: view.gameNetworkItem
        }
        GNProfileView {
            anchors.fill: parent
            visible: view.currentPage === "profile"
            gameNetworkItem: view.gameNetworkItem
        }
        GNAboutView {
            anchors.fill: parent
            visible: view.currentPage === "about"
        }
    }
}
