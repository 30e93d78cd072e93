import QtQuick 2.15
import Lumo 1.0

// A list: its elements, one line each. Lists are shown and stored; they are not edited here.
ItemEditorBaseDelegate {
    id: control

    valueText: value && value.length !== undefined ? value.length + " elements" : ""

    Text {
        width: control.width
        text: {
            var lines = []
            var list = control.value && control.value.length !== undefined ? control.value : []
            for (var i = 0; i < list.length; ++i)
                lines.push("[" + i + "] " + JSON.stringify(list[i]))
            return lines.join("\n")
        }
        color: "#c0c8d0"
        font.pixelSize: 10
    }
}
