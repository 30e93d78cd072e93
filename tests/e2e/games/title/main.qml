import QtQuick 2.15
import Lumo 1.0

GameWindow {
    width: 320
    height: 240

    // The game window has the key focus on the desktop (its development keys): Space recolours the marker.
    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_Space)
            marker.color = "#0000ff"
    }

    Scene {
        width: 160
        height: 120

        Rectangle {
            anchors.fill: parent
            color: "#203040"
        }
        Rectangle {
            id: marker
            x: 10
            y: 10
            width: 20
            height: 20
            color: "#ff0000"
        }
        Text {
            anchors.centerIn: parent
            text: "HELLO"
            color: "white"
            font.pixelSize: 24
            font.bold: true
        }
        Image {
            x: 130
            y: 8
            width: 20
            height: 20
            source: "tile.png"
        }
        // A clipped, scrolled list of three bands: only the middle one shows.
        Flickable {
            x: 8
            y: 88
            width: 40
            height: 20
            clip: true
            contentWidth: 40
            contentHeight: 60
            contentY: 20
            Column {
                Rectangle { width: 40; height: 20; color: "#ff00ff" }
                Rectangle { width: 40; height: 20; color: "#00ffff" }
                Rectangle { width: 40; height: 20; color: "#ffff00" }
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: marker.color = "#00ff00"
        }
    }
}
