import QtQuick 2.15
import Lumo 1.0

// A list: its elements, one line each. Lists are shown and stored; they are not edited here.
ItemEditorBaseDelegate {
    id: control

    valueText: value && value.length !== undefined ? value.length + " elements" : ""

    Repeater {
        model: control.value && control.value.length !== undefined ? control.value.length : 0
        Text {
            width: control.width
            text: "[" + index + "] " + JSON.stringify(control.value[index])
            elide: Text.ElideRight
            color: "#c0c8d0"
            font.pixelSize: 10
        }
    }
}
