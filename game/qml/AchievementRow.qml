import QtQuick 2.15

// One achievement on the leaderboard screen without a game network: badge, name and description,
// greyed until reached in this run.
Item {
    id: row

    // {key, name, iconSource, description, descriptionAfterUnlocking}
    property var definition
    readonly property bool reached: definition !== undefined && window.unlockedAchievements.indexOf(definition.key) >= 0

    width: 280
    height: 48

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: "#2b160a"
        opacity: 0.75
    }
    Image {
        x: 4
        y: 4
        width: 40
        height: 40
        source: row.definition ? Qt.resolvedUrl(row.definition.iconSource) : ""
        opacity: row.reached ? 1 : 0.4
    }
    Text {
        x: 52
        y: 5
        text: row.definition ? row.definition.name : ""
        color: row.reached ? "#f1ed00" : "#c9b48a"
        font.family: fontHUD.name
        font.pixelSize: 15
    }
    Text {
        x: 52
        y: 26
        width: 222
        text: row.definition ? (row.reached ? row.definition.descriptionAfterUnlocking : row.definition.description) : ""
        color: "#fff3c4"
        font.family: fontHUD.name
        font.pixelSize: 10
        elide: Text.ElideRight
    }
}
