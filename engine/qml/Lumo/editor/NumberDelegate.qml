import QtQuick 2.15
import Lumo 1.0

// A number: a slider from min to max in steps of stepsize (0 to 100 in steps of 1 unless the
// metadata says otherwise); invert, indicator and useResetButton pass to the slider. The label shows
// the value with as many decimals as the step has.
ItemEditorBaseDelegate {
    id: control

    readonly property real minimum: __meta("min", 0)
    readonly property real maximum: __meta("max", 100)
    readonly property real stepSize: __meta("stepsize", 1)
    property alias slider: slider

    valueText: {
        if (typeof value !== "number")
            return String(value)
        var utils = (typeof rootGameWindow !== "undefined" && rootGameWindow) ? rootGameWindow.utils : null
        var digits = utils ? utils.decimals(stepSize) : 0
        return value.toFixed(digits)
    }

    function __meta(name, fallback) {
        return propMetaData && typeof propMetaData[name] === "number" ? propMetaData[name] : fallback
    }

    onValueChanged: {
        if (typeof value === "number" && slider.value !== value)
            slider.value = value
    }

    Slider {
        id: slider
        width: control.width
        minimumValue: control.minimum
        maximumValue: control.maximum
        stepSize: control.stepSize
        inverted: control.propMetaData && control.propMetaData.invert === true
        valueIndicatorVisible: control.propMetaData && control.propMetaData.indicator === true
        useResetButton: !control.propMetaData || control.propMetaData.useResetButton !== false
        defaultValue: typeof control.value === "number" ? control.value : 0
        // Only the player's moves change the value: a value outside the range stays as it is until then.
        onValueChanged: {
            if (pressed && control.value !== value)
                control.value = value
        }
    }
}
