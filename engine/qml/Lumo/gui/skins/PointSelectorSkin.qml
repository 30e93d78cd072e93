import QtQuick 2.15

// The default look of PointSelector.
QtObject {
    property real contentWidth: 160
}
