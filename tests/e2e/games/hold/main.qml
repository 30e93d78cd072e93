// Press-and-hold inside a Flickable on Qt's own clock (no fixed step): the MouseArea in the
// Flickable's content reports its press and its press-and-hold, and no click when let go after it; a
// quick click after that is a click.
import QtQuick 2.15

Rectangle {
    width: 200
    height: 200
    color: "black"
    Flickable {
        x: 20; y: 20; width: 160; height: 160
        contentWidth: 160; contentHeight: 480
        Rectangle {
            width: 160; height: 480
            color: "#3060c0"
            MouseArea {
                anchors.fill: parent
                onPressed: console.log("HOLD pressed")
                onPressAndHold: console.log("HOLD pressAndHold")
                onClicked: console.log("HOLD clicked")
            }
        }
    }
}
