import QtQuick 2.15

// A leaderboard the game shows: its key on the service, a title and which scores are best.
QtObject {
    property string key: "defaultLeaderboard"
    property string title: ""
    // "highest_is_best" or "lowest_is_best".
    property string sortOrder: "highest_is_best"
}
