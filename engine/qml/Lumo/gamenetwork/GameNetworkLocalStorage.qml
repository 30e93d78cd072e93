import QtQuick 2.15
import Lumo 1.0

// The game network's local data set "lmgn" and the names of its keys.
Storage {
    databaseName: "lmgn"

    readonly property string userDataKey: "userData"
    readonly property string userScoresKey: "userScores"
    readonly property string userAchievementsKey: "userAchievements"
    readonly property string offlineSendingQueueKey: "offlineSendingQueue"
}
