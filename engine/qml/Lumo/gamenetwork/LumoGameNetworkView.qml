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
        Flow {
            id: pages
            anchors { left: back.right; leftMargin: 6; right: parent.right; rightMargin: 6; top: parent.top; topMargin: 6 }
            spacing: 4
            Repeater {
                model: [["highscores", qsTr("Highscores")], ["achievements", qsTr("Achievements")],
                        ["challenges", qsTr("Challenges")], ["profile", qsTr("Profile")], ["about", qsTr("About")]]
                GNButton {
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
