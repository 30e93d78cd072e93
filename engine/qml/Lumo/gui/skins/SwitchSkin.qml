import QtQuick 2.15

// The default look of Switch: a 52 x 24 track, green when on, with a light knob.
QtObject {
    property real width: 52
    property real height: 24
    property real minKnobX: 2
    property real maxKnobX: 30
    property real knobSize: 20
    property real transitionVelocity: 200
    property int transitionMaximumEasingTime: 150
    property real opacityEnabled: 1.0
    property real opacityDisabled: 0.4
    // Empty images: rectangles in the colours below.
    property url switchOn: ""
    property url switchOff: ""
    property url thumb: ""
    property color onColor: "#3fae5a"
    property color offColor: "#59606a"
    property color thumbColor: "#f0f0f0"
}
