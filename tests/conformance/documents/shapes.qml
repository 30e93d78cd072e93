// Rectangles: a colour's alpha, transparent (its child still shows), border, radius, gradients.
import QtQuick 2.15

Rectangle {
    width: 240
    height: 160
    color: "#102030"

    Rectangle { x: 10; y: 10; width: 60; height: 40; color: "#80ff0000" }
    Rectangle { x: 80; y: 10; width: 60; height: 40; color: "transparent"
        Rectangle { x: 10; y: 10; width: 20; height: 20; color: "#00ff00" } }
    Rectangle { x: 150; y: 10; width: 80; height: 40; color: "#0000ff"; border.width: 5; border.color: "white" }
    Rectangle { x: 10; y: 60; width: 100; height: 40; radius: 10; color: "#ffff00"
        border.width: 3; border.color: "#ff00ff" }
    Rectangle { x: 120; y: 60; width: 40; height: 40; radius: 20; color: "#00ffff" }
    Rectangle { x: 170; y: 60; width: 60; height: 90
        gradient: Gradient {
            GradientStop { position: 0; color: "#ff0000" }
            GradientStop { position: 1; color: "#0000ff" }
        } }
    Rectangle { x: 10; y: 110; width: 150; height: 40; radius: 6
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#ffffff" }
            GradientStop { position: 1; color: "#008000" }
        } }
}
