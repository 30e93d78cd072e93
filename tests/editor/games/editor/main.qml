import QtQuick 2.15
import Lumo 1.0

// Two crates of one editable type and a lamp of another, tuned in the item editor on the right.
// What the input script changes is logged as "EDITOR ..." lines.
GameWindow {
    id: window
    width: 320
    height: 240
    activeScene: scene

    Scene {
        id: scene
        width: 320
        height: 240

        Rectangle { anchors.fill: parent; color: "#101418" }

        component Crate: Rectangle {
            width: 30
            height: 30
            color: "#c03030"
            onWidthChanged: console.log("EDITOR " + objectName + " width " + width)
            EditableComponent {
                editableType: "Crate"
                editableComponentMetaData: ({ "displayname": "Crate" })
                properties: ({ "width": { "min": 10, "max": 60, "stepsize": 1 }, "color": {} })
            }
        }

        Crate { objectName: "crateA"; x: 10; y: 30 }
        Crate { objectName: "crateB"; x: 10; y: 100 }
        Rectangle {
            id: lamp
            x: 100
            y: 30
            width: 20
            height: 20
            color: "#e0e040"
            EditableComponent { editableType: "Lamp"; properties: ({ "opacity": { "min": 0, "max": 1, "stepsize": 0.1 } }) }
        }

        ItemEditor {
            id: itemEditor
            x: 170
            onLoaded: currentEditableType = "Crate"
        }
    }
}
