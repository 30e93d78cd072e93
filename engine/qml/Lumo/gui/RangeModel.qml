import QtQuick 2.15

// A value range mapped onto a position range (pixels of a slider's track, for example).
// `value` and `position` are derived from the last raw value or raw position set: clamped to their
// range and, with a step, snapped to the nearer step (a raw value exactly between two steps takes the
// lower one; the top step is capped at the maximum). The position range runs from positionAtMinimum to
// positionAtMaximum, or the other way round when inverted. Assigning `value` or `position` is the same
// as calling setValue or setPosition.
QtObject {
    id: model

    property real value: 0
    property real minimumValue: 0
    property real maximumValue: 99
    // Negative steps are stored as 0 (no snapping).
    property real stepSize: 0
    property real position: 0
    property real positionAtMinimum: 0
    property real positionAtMaximum: 0
    property bool inverted: false

    signal minimumChanged(real min)
    signal maximumChanged(real max)

    property real __rawValue: 0
    property real __rawPosition: 0
    property bool __updating: true
    property bool __rawSet: false

    function __equal(a, b) {
        return Math.abs(a - b) <= 1e-12 * Math.max(1, Math.abs(a), Math.abs(b))
    }
    function __positionStart() {
        return inverted ? positionAtMaximum : positionAtMinimum
    }
    function __positionEnd() {
        return inverted ? positionAtMinimum : positionAtMaximum
    }
    // Clamps raw into the directed range start..end and snaps it to start + k * step (step >= 0).
    function __snap(raw, start, end, step) {
        var span = Math.abs(end - start)
        var direction = end >= start ? 1 : -1
        var d = (raw - start) * direction
        if (!(d > 0))
            return start
        if (d >= span)
            return end
        if (step > 0) {
            var k = Math.floor(d / step)
            var lower = Math.min(k * step, span)
            var upper = Math.min((k + 1) * step, span)
            d = (d - lower <= upper - d) ? lower : upper
        }
        return start + direction * d
    }
    function __positionStep() {
        var valueSpan = maximumValue - minimumValue
        return valueSpan === 0 ? 0 : stepSize * Math.abs(__positionEnd() - __positionStart()) / valueSpan
    }
    function __linearPosition(v) {
        var valueSpan = maximumValue - minimumValue
        if (valueSpan === 0)
            return __positionStart()
        return __positionStart() + (v - minimumValue) * (__positionEnd() - __positionStart()) / valueSpan
    }
    function __linearValue(p) {
        var positionSpan = __positionEnd() - __positionStart()
        if (positionSpan === 0)
            return minimumValue
        return minimumValue + (p - __positionStart()) * (maximumValue - minimumValue) / positionSpan
    }

    function valueForPosition(p) {
        return __snap(__linearValue(p), minimumValue, maximumValue, stepSize)
    }
    function positionForValue(v) {
        return __snap(__linearPosition(v), __positionStart(), __positionEnd(), __positionStep())
    }

    function setValue(v) {
        if (__equal(v, __rawValue) && !__updating) {
            __publish()
            return
        }
        __rawSet = true
        __rawValue = v
        __rawPosition = __linearPosition(v)
        __publish()
    }
    function setPosition(p) {
        __rawSet = true
        __rawPosition = p
        __rawValue = __linearValue(p)
        __publish()
    }
    function toMinimum() {
        setValue(minimumValue)
    }
    function toMaximum() {
        setValue(maximumValue)
    }

    // Writes the derived value and position, each only when it really moved.
    function __publish() {
        var wasUpdating = __updating
        __updating = true
        var v = __snap(__rawValue, minimumValue, maximumValue, stepSize)
        var p = __snap(__rawPosition, __positionStart(), __positionEnd(), __positionStep())
        if (!__equal(v, value))
            value = v
        if (!__equal(p, position))
            position = p
        __updating = wasUpdating
    }
    // A change of the ranges or the direction keeps the raw value and moves the raw position with it.
    function __rangeChanged() {
        if (__updating)
            return
        __rawPosition = __linearPosition(__rawValue)
        __publish()
    }

    onValueChanged: {
        if (!__updating)
            setValue(value)
    }
    onPositionChanged: {
        if (!__updating)
            setPosition(position)
    }
    onStepSizeChanged: {
        if (stepSize < 0) {
            stepSize = 0
            return
        }
        if (!__updating)
            __publish()
    }
    onMinimumValueChanged: {
        if (maximumValue < minimumValue)
            maximumValue = minimumValue
        minimumChanged(minimumValue)
        __rangeChanged()
    }
    onMaximumValueChanged: {
        if (minimumValue > maximumValue)
            minimumValue = maximumValue
        maximumChanged(maximumValue)
        __rangeChanged()
    }
    onPositionAtMinimumChanged: __rangeChanged()
    onPositionAtMaximumChanged: __rangeChanged()
    onInvertedChanged: __rangeChanged()

    Component.onCompleted: {
        if (!__rawSet)
            __rawValue = value
        __rawPosition = __linearPosition(__rawValue)
        __updating = false
        __publish()
    }
}
