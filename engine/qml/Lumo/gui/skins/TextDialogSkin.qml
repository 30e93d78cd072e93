import QtQuick 2.15

// The default look of TextDialog.
QtObject {
    property url backgroundImage: ""
    property color backgroundColor: "#d0202830"
    property color textColor: "white"
    property int fontPixelSize: 12
    property url buttonImage: ""
    property color buttonColor: "#6f9bd1"
}
