// Pictures of screens not shown yet, in an engine Image and in Qt Quick's own: a hidden image is ready
// and knows its picture's size at once (the two bars take their sizes from the pictures of a screen
// that never shows, and are green once those are ready), and a screen shown after 100 ms draws its
// pictures.
import QtQuick 2.15
import QtQuick 2.15 as Quick
import Lumo 1.0

Rectangle {
    width: 160
    height: 60
    color: "#202020"

    Item {
        visible: false
        Image { id: neverShown; source: "quadrants.png" }
        Quick.Image { id: quickNeverShown; source: "stripes.png" }
    }
    // 60 x 20 and 60 x 16.
    Rectangle {
        x: 5; y: 5
        width: neverShown.sourceSize.width * 2; height: neverShown.implicitHeight
        color: neverShown.status === Image.Ready ? "#00ff00" : "#ff0000"
    }
    Rectangle {
        x: 5; y: 30
        width: quickNeverShown.sourceSize.width * 2; height: quickNeverShown.implicitHeight
        color: quickNeverShown.status === Quick.Image.Ready ? "#00ff00" : "#ff0000"
    }

    Item {
        id: screen
        x: 80; y: 5
        visible: false
        Image { source: "quadrants.png" }
        Quick.Image { x: 40; source: "halves.png" }
    }
    Timer {
        interval: 100
        running: true
        onTriggered: {
            screen.visible = true
            console.log("conformance: screen shown")
        }
    }
}
