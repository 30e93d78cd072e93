import QtQuick 2.15
import Lumo 1.0
import "GUIScript.js" as GUIScript

// An on/off switch. A tap (under 5 pixels of movement) toggles it; the knob can also be dragged, and
// on release snaps to the nearer end, which sets checked when that end is the other one.
Item {
    id: switchItem

    property var platformStyle: defaultSkin
    property bool checked: false
    property alias platformMouseAnchors: mouseArea.anchors
    // The knob's travel as a fraction, 0 at minKnobX and 1 at maxKnobX.
    readonly property real __fraction: {
        var span = platformStyle.maxKnobX - platformStyle.minKnobX
        return span === 0 ? 0 : (knob.x - platformStyle.minKnobX) / span
    }
    property bool __dragging: false
    property real __dragKnobX: 0
    property real __pressX: 0
    property real __pressKnobX: 0
    property bool __moved: false

    width: platformStyle.width
    height: platformStyle.height
    opacity: enabled ? platformStyle.opacityEnabled : platformStyle.opacityDisabled

    function addBinding(target, toProp) {
        return GUIScript.addBinding(target, toProp, "switchItem.checked")
    }
    function removeBinding(target) {
        return GUIScript.removeBinding(target)
    }
    function __snap() {
        var toChecked = __fraction >= 0.5
        __dragging = false
        if (toChecked !== checked)
            checked = toChecked
    }

    SwitchSkin {
        id: defaultSkin
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        visible: platformStyle.switchOff == ""
        color: platformStyle.offColor
        opacity: platformStyle.opacityEnabled - switchItem.__fraction
    }
    GUISkinImage {
        anchors.fill: parent
        visible: source != ""
        source: platformStyle.switchOff
        opacity: platformStyle.opacityEnabled - switchItem.__fraction
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        visible: platformStyle.switchOn == ""
        color: platformStyle.onColor
        opacity: switchItem.__fraction
    }
    GUISkinImage {
        anchors.fill: parent
        visible: source != ""
        source: platformStyle.switchOn
        opacity: switchItem.__fraction
    }
    Item {
        id: knob
        width: platformStyle.knobSize
        height: platformStyle.knobSize
        anchors.verticalCenter: parent.verticalCenter
        x: switchItem.__dragging ? switchItem.__dragKnobX
                                 : (switchItem.checked ? platformStyle.maxKnobX : platformStyle.minKnobX)
        Behavior on x {
            enabled: !switchItem.__dragging
            SmoothedAnimation {
                velocity: platformStyle.transitionVelocity
                maximumEasingTime: platformStyle.transitionMaximumEasingTime
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            visible: platformStyle.thumb == ""
            color: platformStyle.thumbColor
        }
        GUISkinImage {
            anchors.fill: parent
            visible: source != ""
            source: platformStyle.thumb
        }
    }
    MouseArea {
        id: mouseArea
        anchors.fill: parent
        onPressed: function (mouse) {
            switchItem.__pressX = mouse.x
            switchItem.__pressKnobX = knob.x
            switchItem.__moved = false
        }
        onPositionChanged: function (mouse) {
            var dx = mouse.x - switchItem.__pressX
            if (Math.abs(dx) >= 5)
                switchItem.__moved = true
            if (!switchItem.__moved)
                return
            switchItem.__dragKnobX = Math.max(platformStyle.minKnobX,
                                              Math.min(platformStyle.maxKnobX, switchItem.__pressKnobX + dx))
            switchItem.__dragging = true
        }
        onReleased: function (mouse) {
            if (!switchItem.__moved && Math.abs(mouse.x - switchItem.__pressX) < 5) {
                switchItem.__dragging = false
                switchItem.checked = !switchItem.checked
            } else {
                switchItem.__snap()
            }
        }
        onCanceled: switchItem.__snap()
    }
}
