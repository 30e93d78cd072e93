import QtQuick 2.15
import Lumo 1.0

// FeatherFall's main document. The screens and the level arrive with the game itself; until then the
// window shows the title.
GameWindow {
    id: window
    width: 640
    height: 960

    Scene {
        id: titleScene
        width: 320
        height: 480

        Rectangle {
            anchors.fill: parent
            color: "#6b3e26"
        }

        Text {
            anchors.centerIn: parent
            text: "FeatherFall"
            color: "#fff3c4"
            font.pixelSize: 40
            font.bold: true
        }
    }
}
