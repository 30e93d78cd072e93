import QtQuick 2.15

// The default look of ColorPicker.
QtObject {
    property real contentWidth: 180
    property real labelWidth: 40
    property real spacing: 4
    property color textColor: "white"
    property int fontPixelSize: 11
}
