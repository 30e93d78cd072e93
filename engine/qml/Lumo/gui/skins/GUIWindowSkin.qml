import QtQuick 2.15

// The default look of GUIWindow. backgroundImage empty: a rectangle in backgroundColor.
QtObject {
    property url backgroundImage: ""
    property color backgroundColor: "#e0182028"
    property color borderColor: "#6f9bd1"
}
