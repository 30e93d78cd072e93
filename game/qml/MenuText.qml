import QtQuick 2.15

// A text of the menus, in the game's font and yellow, centred in its parent.
Text {
    anchors.horizontalCenter: parent.horizontalCenter
    color: "#f1ed00"
    font.family: fontHUD.name
    font.pixelSize: 16
}
