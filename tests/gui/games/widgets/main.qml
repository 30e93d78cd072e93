import QtQuick 2.15
import Lumo 1.0
import Lumo.gui.skins 1.0 as Skins

// Every GUI widget on one panel; the ones the input scripts drive log what they report as "GUI ..."
// lines.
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

        GUIWindow {
            x: 4
            y: 4
            width: 312
            height: 232
        }
        Button {
            id: button
            x: 10
            y: 10
            text: "Press"
            onClicked: console.log("GUI button clicked")
        }
        // A skin of the game's own replaces the default one.
        Button {
            x: 60
            y: 10
            text: "Skinned"
            platformStyle: Skins.ButtonSkin {
                buttonColor: "#c03030"
                borderColor: "#c03030"
            }
        }
        // Hundred units over a 200-pixel slider: the handle's centre travels from 8 to 192.
        Slider {
            id: slider
            x: 10
            y: 40
            width: 200
            maximumValue: 100
            stepSize: 1
            onValueChanged: console.log("GUI slider value " + value)
        }
        Switch {
            id: toggle
            x: 10
            y: 72
            onCheckedChanged: console.log("GUI switch checked " + checked)
        }
        // The colour follows the picker through a run-time binding.
        Rectangle {
            id: swatch
            x: 80
            y: 72
            width: 24
            height: 24
        }
        ColorPicker {
            id: picker
            x: 10
            y: 104
            width: 140
            red: 230
            green: 120
            blue: 20
            Component.onCompleted: {
                console.log("GUI picker binding " + addBinding(swatch, "color", "opacity"))
                console.log("GUI picker second binding " + addBinding(swatch, "color", "opacity"))
            }
        }
        PointSelector {
            x: 170
            y: 104
            width: 140
            maximumValueX: 10
            maximumValueY: 10
            valueX: 7
            valueY: 3
        }
        TextDialog {
            x: 112
            y: 68
            width: 200
            height: 32
            dialogText: ["Hello from the GUI widgets"]
            dialogTextDelay: 10
        }
    }
}
