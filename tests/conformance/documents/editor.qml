// The item editor's panel: a slider, a switch and a colour picker tune the two crates of one editable
// type; the script drags the width slider, which widens both crates alike.
import QtQuick 2.15
import Lumo 1.0

Item {
    width: 320
    height: 240
    Rectangle { anchors.fill: parent; color: "#101418" }

    component Crate: Rectangle {
        width: 30
        height: 30
        color: "#c03030"
        property bool solid: true
        onWidthChanged: console.log("conformance: crate width " + width)
        EditableComponent {
            editableType: "Crate"
            properties: ({ "width": { "min": 10, "max": 60 }, "solid": {}, "color": {} })
        }
    }
    Crate { x: 10; y: 30 }
    Crate { x: 10; y: 100 }

    ItemEditor {
        id: itemEditor
        x: 170
        height: 240
    }
}
