import QtQuick 2.15
import Lumo 1.0

// Two crates of one editable type with a text property and a list, renamed and retagged through the
// item editor's text fields; the new values are logged as "EDITOR ..." lines.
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
            property string label: ""
            property var tags: ["a"]
            width: 30
            height: 30
            color: "#c03030"
            onLabelChanged: console.log("EDITOR " + objectName + " label " + label)
            onTagsChanged: console.log("EDITOR " + objectName + " tags " + JSON.stringify(tags))
            EditableComponent { editableType: "Crate"; properties: ({ "label": {}, "tags": {} }) }
        }

        Crate { objectName: "crateA"; x: 10; y: 30 }
        Crate { objectName: "crateB"; x: 10; y: 100 }

        ItemEditor { id: itemEditor; x: 170 }
    }
}
