import QtQuick 2.15
import Lumo 1.0

// Two text fields and a hidden one in a scene the window scales by 2; each logs what happens to it as "TEXT ..."
// lines. The hidden field's text is secret: only its length is logged. The game window steers with the
// arrow keys ("TEXT window key ..."), and gets them back once a field closes. A click on the player gives it the
// keys ("TEXT player key Down"); a field that closes gives them back to it. The code field has a maximum
// length.
GameWindow {
    id: window
    width: 320
    height: 240
    activeScene: scene
    focus: true
    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_Up)
            console.log("TEXT window key Up, the secret has " + secret.text.length + " characters")
    }

    Scene {
        id: scene
        width: 160
        height: 120

        Rectangle { anchors.fill: parent; color: "#102030" }

        Rectangle { x: 5; y: 5; width: name.width; height: name.height; color: "#304060" }
        TextInputLumo {
            id: name
            objectName: "name"
            x: 5
            y: 5
            width: 70
            placeholderText: "Name"
            color: "#ffa000"
            font.pixelSize: 10
            onAccepted: console.log("TEXT name accepted [" + text + "]")
            onInputOpenChanged: console.log("TEXT name " + (inputOpen ? "open" : "closed") + " [" + text + "]")
        }
        TextInputLumo {
            id: city
            x: 90
            y: 5
            placeholderText: "City"
            font.pixelSize: 10
            onAccepted: console.log("TEXT city accepted [" + text + "]")
            onInputOpenChanged: console.log("TEXT city " + (inputOpen ? "open" : "closed") + " [" + text + "]")
        }
        Rectangle {
            id: player
            x: 100
            y: 60
            width: 20
            height: 20
            color: "#40a040"
            Keys.onPressed: function (event) {
                if (event.key === Qt.Key_Down) {
                    console.log("TEXT player key Down")
                    event.accepted = true
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: player.forceActiveFocus()
            }
        }
        // Takes at most four characters; once accepted it takes two.
        TextInputLumo {
            id: code
            x: 90
            y: 30
            maximumLength: 4
            placeholderText: "Code"
            font.pixelSize: 10
            onAccepted: {
                var typed = text
                maximumLength = 2
                console.log("TEXT code accepted [" + typed + "], cut to [" + text + "]")
            }
        }
        TextInputLumo {
            id: secret
            x: 5
            y: 60
            width: 70
            height: 14
            opacity: 0
            font.pixelSize: 10
            onAccepted: console.log("TEXT secret accepted, " + text.length + " characters")
        }
    }
}
