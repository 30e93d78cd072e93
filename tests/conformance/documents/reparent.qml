// Items given another parent at run time (at frame 20): a rectangle, a sprite of a shared sheet and a
// text, a text field and an item holding a second text field move under a half-transparent holder, a
// polygon and a second text under a holder scaled by 2.
// At frame 40 the half-transparent holder turns more opaque; its new children follow it.
import QtQuick 2.15
import Lumo 1.0

Rectangle {
    width: 240
    height: 160
    color: "#202020"

    Item {
        id: left
        Rectangle { id: box; x: 10; y: 10; width: 30; height: 20; color: "#ff0000" }
        SpriteSequence {
            id: hero
            x: 10; y: 40; width: 20; height: 20
            spriteSheetSource: "sprites/strip.png"
            Sprite { name: "still"; frameWidth: 10; frameHeight: 10; frameCount: 1; startFrameColumn: 2 }
        }
        Text { id: label; x: 10; y: 70; text: "Hen"; color: "white"; font.pixelSize: 12 }
        Text { id: small; x: 10; y: 90; text: "Roost"; color: "#ffff00"; font.pixelSize: 8 }
        PolygonItem {
            id: triangle
            x: 10; y: 110
            fill: true
            color: "#00ff80"
            vertices: [Qt.point(0, 0), Qt.point(20, 0), Qt.point(0, 20)]
        }
        TextInputLumo { id: field; x: 50; y: 125; text: "\u2588\u2588"; color: "#ff00ff"; font.pixelSize: 16 }
        Item {
            id: nest
            TextInputLumo { x: 90; y: 125; text: "\u2588\u2588"; color: "#ffff00"; font.pixelSize: 16 }
        }
    }
    Item {
        id: right
        x: 120
        opacity: 0.5
        // Drawn before the moved sprite: the sprite lands on top of it.
        SpriteSequence {
            x: 20; y: 50; width: 20; height: 20
            spriteSheetSource: "sprites/strip.png"
            Sprite { name: "under"; frameWidth: 10; frameHeight: 10; frameCount: 1; frameY: 10; startFrameColumn: 1 }
        }
    }
    Item {
        id: big
        x: 120; y: 80
        scale: 2
        transformOrigin: Item.TopLeft
    }
    Timer {
        interval: 333
        running: true
        onTriggered: {
            box.parent = right
            hero.parent = right
            hero.x = 30
            label.parent = right
            field.parent = right
            field.x = 10
            nest.parent = right
            nest.x = -40
            small.parent = big
            small.y = 0
            triangle.parent = big
            triangle.x = 30
            triangle.y = 0
        }
    }
    Timer {
        interval: 666
        running: true
        onTriggered: right.opacity = 0.8
    }
}
