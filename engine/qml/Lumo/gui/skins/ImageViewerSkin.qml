import QtQuick 2.15

// The default look of ImageViewer.
QtObject {
    property real textureDisplaySize: 64
    property real seperatorSize: 1
    property color separatorColor: "#6f9bd1"
    property color textColor: "white"
    property int fontPixelSize: 11
    property real spacing: 4
}
