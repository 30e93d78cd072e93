import QtQuick 2.15
import Lumo 1.0

// Who made the game, and where its source code comes from.
SceneBase {
    id: creditsScene

    MultiResolutionImage {
        source: Qt.resolvedUrl("img/mainMenuBackground-sd.png")
        anchors.centerIn: parent
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10

        MenuText {
            text: qsTr("Credits")
            font.pixelSize: 35
        }
        Item { width: 1; height: 35 }
        MenuText { text: qsTr("Art:") }
        MenuText { text: "The FeatherFall team, drawn in SVG" }
        Item { width: 1; height: 25 }
        MenuText { text: qsTr("Sound:") }
        MenuText { text: "\"Henhouse Morning\"" }
        MenuText { text: "made in code with sox" }
        Item { width: 1; height: 30 }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: engineBlock.width + 24
            height: engineBlock.height + 16

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "#2b160a"
                opacity: 0.65
            }

            Column {
                anchors.centerIn: parent
                id: engineBlock
                spacing: 6

                MenuText { text: qsTr("Source code available with") }
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: Qt.resolvedUrl("img/lumo.png")
                    height: 50
                    width: 150
                    fillMode: Image.PreserveAspectFit
                }
                MenuText { text: qsTr("Build your own game in minutes!") }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: nativeUtils.openUrl(String(system.getConfigValue("gameUrl") || ""))
            }
        }
    }

    MenuButton {
        text: qsTr("Back")
        width: 170 * 0.8
        height: 60 * 0.8
        anchors.bottom: creditsScene.gameWindowAnchorItem.bottom
        anchors.bottomMargin: 30
        onClicked: window.state = "main"
    }

    onBackPressed: window.state = "main"
    Keys.onReturnPressed: window.state = "main"
}
