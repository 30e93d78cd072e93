import QtQuick 2.15

// Shared preference store of the game window.
QtObject {
    property bool soundEnabled: true
    property bool musicEnabled: true
    property bool particlesEnabled: true
    property int maximumHighscore: 0
    property string language: ""
}
