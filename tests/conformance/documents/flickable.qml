// Input inside flickables: a click and a press-and-hold reach MouseAreas inside a Flickable, a slow
// drag scrolls a ListView, a fast drag flicks the Flickable on after the release.
import QtQuick 2.15

Rectangle {
    width: 240
    height: 150
    color: "black"

    Flickable {
        id: flickable
        x: 10; y: 10; width: 100; height: 100
        clip: true
        contentWidth: 100; contentHeight: 400
        Column {
            Repeater {
                model: 20
                Rectangle {
                    width: 100; height: 20
                    color: Qt.rgba((index * 13 % 20) / 20, (index * 7 % 20) / 20, 1 - index / 20, 1)
                    MouseArea {
                        anchors.fill: parent
                        onClicked: if (index === 0) { clickMarker.color = "#00ff00"; console.log("conformance: clicked") }
                        onPressAndHold: if (index === 1) { holdMarker.color = "#ffff00"; console.log("conformance: pressAndHold") }
                    }
                }
            }
        }
    }
    ListView {
        id: list
        x: 130; y: 10; width: 100; height: 100
        clip: true
        model: 20
        delegate: Rectangle {
            width: 100; height: 20
            color: Qt.rgba(1 - index / 20, (index * 7 % 20) / 20, (index * 13 % 20) / 20, 1)
        }
    }
    Rectangle { id: clickMarker; x: 10; y: 120; width: 20; height: 20; color: "#808080" }
    Rectangle { id: holdMarker; x: 40; y: 120; width: 20; height: 20; color: "#808080" }
    Component.onDestruction: console.log("conformance: list contentY " + Math.round(list.contentY)
                                         + ", flickable contentY " + Math.round(flickable.contentY))
}
