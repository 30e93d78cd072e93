// The item editor's controls move down when one above them grows: values loaded at 0.2 s give the
// list four element rows, so its add button and the slider below it move down in both renderers.
import QtQuick 2.15
import Lumo 1.0

Item {
    width: 320
    height: 240
    Rectangle { anchors.fill: parent; color: "#101418" }

    Rectangle {
        width: 30
        height: 30
        color: "#c03030"
        property var tags: ["a"]
        EditableComponent {
            editableType: "Crate"
            properties: ({ "tags": {}, "width": { "min": 10, "max": 60 } })
        }
    }

    ItemEditor {
        id: itemEditor
        x: 170
        height: 240
    }
    Timer {
        interval: 200
        running: true
        onTriggered: console.log("conformance: loaded " + itemEditor.loadAllComponentsFromJSON(
                                     { "Crate": { "tags": ["a", "b", "c", "d"], "width": 60 } }))
    }
}
