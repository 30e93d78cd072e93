// Counts the frames the Qt Quick window painted (the QML renderer's view is "declarativeView").
import QtQuick 2.15

Rectangle {
    width: 100
    height: 40
    color: "black"
    property int painted: 0
    Connections {
        target: declarativeView
        function onFrameSwapped() { painted++ }
    }
    Rectangle {
        y: 10; width: 10; height: 20; color: "red"
        NumberAnimation on x { from: 0; to: 90; duration: 1000 }
    }
    Component.onDestruction: console.log("conformance: painted " + painted + " frames")
}
