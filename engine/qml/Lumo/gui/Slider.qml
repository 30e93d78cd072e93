import QtQuick 2.15
import Lumo 1.0
import "GUIScript.js" as GUIScript

// A skinnable slider over a RangeModel. The model maps the value range onto the handle centre's
// travel along the track (half a handle width in from each end). A vertical slider is the
// horizontal one turned by -90 degrees about its centre. Press to jump, drag to slide, double-click
// to reset to defaultValue.
Item {
    id: slider

    property var platformStyle: defaultSkin
    property int orientation: Qt.Horizontal
    property real minimumValue: 0.0
    property real maximumValue: 1.0
    property real stepSize: 0.0
    property real defaultValue: 0.0
    property real value: defaultValue
    property bool inverted: false
    readonly property bool pressed: mouseArea.pressed
    property alias platformMouseAnchors: mouseArea.anchors
    property bool valueIndicatorVisible: false
    property real valueIndicatorMargin: 1
    property string valueIndicatorPosition: orientation === Qt.Vertical ? "Left" : "Top"
    property bool usingImage: platformStyle.usingImage
    property bool useResetButton: true
    property alias rangeModel: model

    readonly property bool __vertical: orientation === Qt.Vertical
    readonly property real __handleWidth: platformStyle.handleWidth
    property bool __dragging: false
    property real __dragX: 0
    property real __pressPosition: 0
    property real __pressX: 0
    property real __pressHandleX: 0
    // Decimals are shown once a non-integer value has occurred; a range change shows plain values again.
    property bool __showDecimals: false
    property bool __completed: false
    property bool __fromModel: false

    implicitWidth: __vertical ? platformStyle.handleHeight : 200
    implicitHeight: __vertical ? 200 : platformStyle.handleHeight
    width: implicitWidth
    height: implicitHeight
    opacity: enabled ? platformStyle.opacityEnabled : platformStyle.opacityDisabled

    function addBinding(target, toProp) {
        return GUIScript.addBinding(target, toProp, "slider.value")
    }
    function addBindingWhen(target, toProp, when) {
        return GUIScript.addBindingWhen(target, toProp, "slider.value", when)
    }
    function removeBinding(target) {
        return GUIScript.removeBinding(target)
    }
    function __indicatorText() {
        if (!__showDecimals)
            return String(value)
        var utils = (typeof rootGameWindow !== "undefined" && rootGameWindow) ? rootGameWindow.utils : null
        return value.toFixed(utils ? utils.decimals(stepSize) : 2)
    }
    function __clampPosition(x) {
        return Math.max(model.positionAtMinimum, Math.min(model.positionAtMaximum, x))
    }

    onValueChanged: {
        if (value !== Math.round(value))
            __showDecimals = true
        if (!__fromModel)
            model.setValue(value)
    }
    onMinimumValueChanged: __showDecimals = false
    onMaximumValueChanged: __showDecimals = false
    onStepSizeChanged: __showDecimals = false

    Component.onCompleted: {
        __completed = true
        model.setValue(value)
        __fromModel = true
        value = model.value
        __fromModel = false
    }

    SliderSkin {
        id: defaultSkin
    }

    RangeModel {
        id: model
        minimumValue: slider.minimumValue
        maximumValue: slider.maximumValue
        stepSize: slider.stepSize
        inverted: slider.inverted
        positionAtMinimum: slider.__handleWidth / 2
        positionAtMaximum: track.width - slider.__handleWidth / 2
        // The model's value (clamped and snapped) shows in the slider's; the raw value stays in the model.
        onValueChanged: {
            if (slider.__completed && slider.value !== value) {
                slider.__fromModel = true
                slider.value = value
                slider.__fromModel = false
            }
        }
    }

    // The horizontal slider; turned for the vertical orientation.
    Item {
        id: track
        width: slider.__vertical ? slider.height : slider.width
        height: slider.__vertical ? slider.width : slider.height
        anchors.centerIn: parent
        rotation: slider.__vertical ? -90 : 0

        Rectangle {
            id: groove
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: platformStyle.grooveHeight
            visible: platformStyle.grooveItemBackground == ""
            color: platformStyle.grooveColor
        }
        GUISkinImage {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: platformStyle.grooveHeight
            visible: source != ""
            source: platformStyle.grooveItemBackground
        }
        // The part of the groove on the value's side of the handle.
        Rectangle {
            id: valueTrack
            x: slider.inverted ? handle.x + handle.width / 2 : platformStyle.valueTrackLeftMargin
            y: groove.y + platformStyle.valueTrackTopMargin
            width: slider.inverted ? track.width - x - platformStyle.valueTrackLeftMargin
                                   : Math.max(0, handle.x + handle.width / 2 - x)
            height: Math.max(0, groove.height - platformStyle.valueTrackTopMargin
                             - platformStyle.valueTrackBottomMargin)
            color: platformStyle.trackColor
        }
        // The invisible handle the drag moves; the visible one follows it.
        Item {
            id: dragHandle
            width: slider.__handleWidth
            height: platformStyle.handleHeight
            x: slider.__dragging ? slider.__dragX : model.position - width / 2
        }
        Item {
            id: handle
            width: slider.__handleWidth
            height: platformStyle.handleHeight
            anchors.verticalCenter: parent.verticalCenter
            x: dragHandle.x
            Behavior on x {
                enabled: !slider.__dragging
                NumberAnimation {
                    duration: 150
                    easing.type: Easing.OutSine
                }
            }
            Rectangle {
                anchors.fill: parent
                visible: platformStyle.handleBackground == ""
                color: platformStyle.handleColor
                border.color: platformStyle.trackColor
                border.width: 1
            }
            GUISkinImage {
                anchors.fill: parent
                visible: source != ""
                source: platformStyle.handleBackground
            }
        }
        MouseArea {
            id: mouseArea
            anchors.fill: parent
            anchors.leftMargin: platformStyle.mouseMarginLeft
            anchors.rightMargin: platformStyle.mouseMarginRight
            anchors.topMargin: platformStyle.mouseMarginTop
            anchors.bottomMargin: platformStyle.mouseMarginBottom
            onPressed: function (mouse) {
                slider.__pressPosition = model.position
                var x = slider.__clampPosition(mouse.x + anchors.leftMargin)
                if (Math.abs(x - model.position) > slider.__handleWidth / 2)
                    model.setPosition(x)
                slider.__pressX = mouse.x
                slider.__pressHandleX = model.position - slider.__handleWidth / 2
            }
            onPositionChanged: function (mouse) {
                var x = slider.__pressHandleX + mouse.x - slider.__pressX
                slider.__dragX = slider.__clampPosition(x + slider.__handleWidth / 2) - slider.__handleWidth / 2
                slider.__dragging = true
                model.setPosition(slider.__dragX + slider.__handleWidth / 2)
            }
            onReleased: slider.__dragging = false
            onCanceled: {
                slider.__dragging = false
                model.setPosition(slider.__pressPosition)
            }
            onDoubleClicked: {
                if (slider.useResetButton)
                    slider.value = slider.defaultValue
            }
        }

        // The value shown beside the handle while pressed.
        Rectangle {
            id: indicator
            visible: slider.valueIndicatorVisible && slider.pressed
            z: 1000
            width: indicatorText.width + 20
            height: 40
            color: platformStyle.indicatorColor
            rotation: slider.__vertical ? 90 : 0
            readonly property string side: {
                var p = slider.valueIndicatorPosition
                if (!slider.__vertical)
                    return p
                return p === "Right" ? "Bottom" : p === "Top" ? "Right" : p === "Bottom" ? "Left" : "Top"
            }
            readonly property real gap: slider.valueIndicatorMargin
            x: {
                var centre = handle.x + handle.width / 2
                if (side === "Left")
                    return handle.x - gap - (slider.__vertical ? (width + height) / 2 : width)
                if (side === "Right")
                    return handle.x + handle.width + gap - (slider.__vertical ? (width - height) / 2 : 0)
                return centre - width / 2
            }
            y: {
                var middle = handle.y + handle.height / 2
                if (side === "Top")
                    return handle.y - gap - (slider.__vertical ? (width + height) / 2 : height)
                if (side === "Bottom")
                    return handle.y + handle.height + gap + (slider.__vertical ? (width - height) / 2 : 0)
                return middle - height / 2
            }
            Text {
                id: indicatorText
                anchors.centerIn: parent
                text: slider.__indicatorText()
                color: platformStyle.textColor
                font.pixelSize: platformStyle.fontPixelSize
                font.family: platformStyle.fontFamily
            }
        }
    }
}
