import QtQuick 2.15
import Lumo 1.0

// A wooden menu button, 170 x 60 unless sized otherwise, centred in its parent, with a centred label.
MultiResolutionImage {
    id: menuButton

    property alias text: label.text
    property alias textColor: label.color
    property alias textSize: label.font.pixelSize
    property alias textItem: label
    property alias font: label.font

    signal clicked

    source: Qt.resolvedUrl("img/button.png")
    width: 170
    height: 60
    anchors.horizontalCenter: parent.horizontalCenter
    // Pressed buttons sink a little.
    scale: mouseArea.pressed ? 0.95 : 1
    transformOrigin: Item.Center

    Text {
        id: label
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -2
        color: "#ca840a"
        font.family: fontHUD.name
        font.pixelSize: 22
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: menuButton.clicked()
    }
}
