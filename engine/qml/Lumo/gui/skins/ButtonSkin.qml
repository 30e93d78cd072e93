import QtQuick 2.15

// The default look of Button. buttonImage empty: a flat rectangle in buttonColor.
QtObject {
    property url buttonImage: ""
    property color buttonColor: "#3a5f8f"
    property color borderColor: "#6f9bd1"
    property real opacityEnabled: 1.0
    property real opacityDisabled: 0.4
}
