import QtQuick 2.15

// The default look of Slider: a thin groove, a value track up to the handle and a square handle.
QtObject {
    property real opacityEnabled: 1.0
    property real opacityDisabled: 0.4
    property bool usingImage: false
    property color trackColor: "#6f9bd1"
    property real valueTrackLeftMargin: 0
    property real valueTrackTopMargin: 0
    property real valueTrackBottomMargin: 0
    // Empty: a rectangle grooveHeight high in grooveColor.
    property url grooveItemBackground: ""
    property real grooveHeight: 6
    property color grooveColor: "#404850"
    // Empty: a rectangle handleWidth x handleHeight in handleColor.
    property url handleBackground: ""
    property real handleWidth: 16
    property real handleHeight: 22
    property color handleColor: "#e8e8e8"
    // Insets of the slider's touch area (negative values reach outside it).
    property real mouseMarginLeft: 0
    property real mouseMarginRight: 0
    property real mouseMarginTop: -6
    property real mouseMarginBottom: -6
    property url labelArrowUp: ""
    property url labelArrowDown: ""
    property url labelArrowLeft: ""
    property url labelArrowRight: ""
    property color indicatorColor: "#202830"
    property url valueBackground: ""
    property color textColor: "white"
    property int fontPixelSize: 12
    property string fontFamily: ""
}
