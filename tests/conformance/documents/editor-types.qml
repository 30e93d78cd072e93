// Two editable types in one group of the item editor: the lamp's controls are made while the crate is
// shown, and are laid out when the script switches to the lamp at 0.3 s, in both renderers.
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
        EditableComponent { editableType: "Crate"; properties: ({ "width": { "min": 10, "max": 60 } }) }
    }
    Component {
        id: lamp
        Rectangle {
            x: 60
            width: 20
            height: 20
            color: "#e0e040"
            EditableComponent {
                editableType: "Lamp"
                properties: ({ "opacity": { "min": 0, "max": 1, "stepsize": 0.1 }, "height": { "min": 0, "max": 20 } })
            }
        }
    }

    ItemEditor {
        id: itemEditor
        x: 170
        height: 240
    }
    Timer {
        interval: 100
        running: true
        onTriggered: lamp.createObject(parent)
    }
    Timer {
        interval: 300
        running: true
        onTriggered: {
            itemEditor.currentEditableType = "Lamp"
            console.log("conformance: showing " + itemEditor.currentEditableType)
        }
    }
}
