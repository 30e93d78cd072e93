// Ordinary Qt Quick together: a ListView of 20 rectangles inside a Flickable, a Repeater row, a Loader
// switched at frame 30 to a component of a sub-folder with a relative image, that component itself,
// texts with each alignment, a rounded bordered rectangle and a gradient. A drag scrolls the list.
import QtQuick 2.15
import "parts"

Rectangle {
    width: 320
    height: 240
    color: "#202020"

    Flickable {
        id: page
        x: 10; y: 10; width: 100; height: 150
        clip: true
        contentWidth: 100; contentHeight: 300
        ListView {
            id: list
            width: 100; height: 150
            clip: true
            model: 20
            delegate: Rectangle {
                width: 100; height: 20
                color: Qt.rgba(index / 20, 0.5, 1 - index / 20, 1)
            }
        }
    }
    Row {
        x: 120; y: 10; spacing: 4
        Repeater {
            model: 5
            Rectangle { width: 16; height: 16; color: Qt.rgba(1, index / 5, 0, 1) }
        }
    }
    Component { id: placeholder; Rectangle { width: 40; height: 40; color: "#ff0000" } }
    Loader { id: loader; x: 120; y: 40; sourceComponent: placeholder }
    Timer {
        interval: 500
        running: true
        onTriggered: loader.source = "parts/Badge.qml"
    }
    Badge { x: 170; y: 40 }
    Rectangle {
        x: 120; y: 90; width: 190; height: 90; color: "#303030"
        Text { x: 5; y: 5; width: 60; height: 40; text: "Left"; color: "white"; font.pixelSize: 12
            horizontalAlignment: Text.AlignLeft; verticalAlignment: Text.AlignTop }
        Text { x: 65; y: 5; width: 60; height: 40; text: "Mid"; color: "white"; font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        Text { x: 125; y: 5; width: 60; height: 40; text: "Right"; color: "white"; font.pixelSize: 12
            horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignBottom }
        Text { x: 5; y: 50; width: 180; height: 30; text: "Justified text that wraps over lines"
            color: "yellow"; font.pixelSize: 10; wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignJustify }
    }
    Rectangle {
        x: 10; y: 175; width: 80; height: 50
        radius: 10; border.width: 3; border.color: "white"; color: "#3060c0"
    }
    Rectangle {
        x: 100; y: 190; width: 200; height: 40
        gradient: Gradient {
            GradientStop { position: 0; color: "#ff0000" }
            GradientStop { position: 1; color: "#0000ff" }
        }
    }
    Component.onDestruction: console.log("conformance: list contentY " + Math.round(list.contentY)
                                         + ", page contentY " + Math.round(page.contentY))
}
