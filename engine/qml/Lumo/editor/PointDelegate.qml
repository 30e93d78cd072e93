import QtQuick 2.15
import Lumo 1.0

// A point: a point selector, x across the top and y below it, over the metadata's min to max (0 to
// 100 unless it says otherwise) in steps of stepsize.
ItemEditorBaseDelegate {
    id: control

    readonly property real minimum: __meta("min", 0)
    readonly property real maximum: __meta("max", 100)
    readonly property real stepSize: __meta("stepsize", 1)
    property alias pointSelector: selector

    valueText: value === undefined || value === null ? "" : "(" + value.x + ", " + value.y + ")"

    function __meta(name, fallback) {
        return propMetaData && typeof propMetaData[name] === "number" ? propMetaData[name] : fallback
    }
    function __moved() {
        var p = Qt.point(selector.valueX, selector.valueY)
        if (!value || value.x !== p.x || value.y !== p.y)
            value = p
    }

    onValueChanged: {
        if (!value)
            return
        if (selector.valueX !== value.x)
            selector.valueX = value.x
        if (selector.valueY !== value.y)
            selector.valueY = value.y
    }

    PointSelector {
        id: selector
        width: control.width
        minimumValueX: control.minimum
        maximumValueX: control.maximum
        stepSizeX: control.stepSize
        minimumValueY: control.minimum
        maximumValueY: control.maximum
        stepSizeY: control.stepSize
        onValueXChanged: {
            if (elementX.pressed)
                control.__moved()
        }
        onValueYChanged: {
            if (elementY.pressed)
                control.__moved()
        }
    }
}
