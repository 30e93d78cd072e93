import QtQuick 2.15

// A flat button of the game-network view.
Rectangle {
    id: button

    property alias text: label.text
    property bool selected: false
    signal clicked

    width: Math.max(label.implicitWidth + 16, 44)
    height: 28
    radius: 4
    color: selected ? "#f0a830" : (area.pressed ? "#5a6b80" : "#3c4a5c")

    Text {
        id: label
        anchors.centerIn: parent
        color: button.selected ? "#1b2330" : "#ffffff"
        font.pixelSize: 12
        font.bold: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
