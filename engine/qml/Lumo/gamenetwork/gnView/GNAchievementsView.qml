import QtQuick 2.15

// The achievements page: each definition with its progress.
Item {
    id: page

    property var gameNetworkItem

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        spacing: 4
        model: page.gameNetworkItem ? page.gameNetworkItem.achievements : []
        delegate: Rectangle {
            width: list.width
            height: 48
            radius: 4
            color: modelData.unlocked ? "#3d5a3a" : "#2e3b4e"
            opacity: modelData.hidden && !modelData.unlocked ? 0.5 : 1
            Image {
                id: icon
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                source: modelData.iconSource
                fillMode: Image.PreserveAspectFit
            }
            Column {
                anchors { left: icon.right; leftMargin: 8; right: points.left; verticalCenter: parent.verticalCenter }
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: modelData.hidden && !modelData.unlocked ? qsTr("Hidden achievement") : modelData.name
                    color: "#ffffff"
                    font.pixelSize: 13
                    font.bold: true
                }
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: modelData.unlocked && modelData.descriptionAfterUnlocking !== ""
                          ? modelData.descriptionAfterUnlocking : modelData.description
                    color: "#c8d0da"
                    font.pixelSize: 11
                }
            }
            Text {
                id: points
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: modelData.unlocked ? modelData.points + " ✓" : Math.floor(modelData.percent * 100) + " %"
                color: modelData.unlocked ? "#9be38a" : "#aab4c0"
                font.pixelSize: 12
                font.bold: true
            }
        }
    }
}
