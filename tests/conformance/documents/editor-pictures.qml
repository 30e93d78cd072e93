// The item editor's picture control: the crate's picture, its name, and a thumbnail per picture of
// its folder (a picture's resolution variants are one), stacked below each other in both renderers.
import QtQuick 2.15
import Lumo 1.0

GameWindow {
    width: 320
    height: 240
    activeScene: scene

    Scene {
        id: scene
        width: 320
        height: 240
        Rectangle { anchors.fill: parent; color: "#101418" }

        Rectangle {
            width: 30
            height: 30
            color: "#c03030"
            property url picture: "editor-img/corn.png"
            EditableComponent { editableType: "Crate"; properties: ({ "picture": {} }) }
        }

        ItemEditor {
            id: itemEditor
            x: 170
            height: 240
        }
    }
}
