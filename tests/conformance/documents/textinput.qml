// Text input and typewriter: a field given a width shows its placeholder until a click opens it and
// typed text, Backspace and Return edit and accept it; a field without a size takes its text's size;
// a field with a maximum length shows its preset text cut; a Text shows what a typewriter has typed.
import QtQuick 2.15
import Lumo 1.0

Item {
    width: 240
    height: 120
    Rectangle { anchors.fill: parent; color: "#202020" }

    Rectangle { x: 10; y: 10; width: name.width; height: name.height; color: "#303050" }
    TextInputLumo {
        id: name
        x: 10
        y: 10
        width: 150
        placeholderText: "Your name"
        placeholderColor: "#00c000"
        color: "#ff4040"
        font.pixelSize: 16
        onAccepted: console.log("conformance: accepted " + text)
    }
    TextInputLumo {
        x: 10
        y: 40
        text: "Preset"
        color: "#4060ff"
        font.pixelSize: 16
    }
    TextInputLumo {
        x: 120
        y: 40
        placeholderText: "Empty"
        font.pixelSize: 16
    }

    // At most three characters: its preset text is cut, and the field (and the rectangle of its width)
    // is as wide as "Lim".
    Rectangle { x: 130; y: 70; width: limited.width; height: limited.height; color: "#503030" }
    TextInputLumo {
        id: limited
        x: 130
        y: 70
        text: "Limited"
        maximumLength: 3
        color: "#40ff40"
        font.pixelSize: 16
    }

    TypeWriterItem {
        id: typer
        textSource: "Typed"
        typeDelay: 100
        onTypeWriterFinished: console.log("conformance: typewriter finished")
    }
    Text { x: 10; y: 70; text: typer.typeWriterText; color: "#ffff00"; font.pixelSize: 16 }
}
