import QtQuick 2.15
import Lumo 1.0

// A colour: a colour picker without alpha. The channels are read with the editor's colour slots and
// scaled to 0..255; the alpha of the value is kept as it is.
ItemEditorBaseDelegate {
    id: control

    // The editor's native base, which reads colour channels.
    property var editorBase: null
    property alias colorPicker: picker

    function __channel(slot, colour) {
        if (editorBase)
            return Math.round(editorBase[slot](colour) * 255)
        return 0
    }
    function __moved() {
        var c = Qt.rgba(picker.red / 255, picker.green / 255, picker.blue / 255, picker.alpha / 255)
        if (String(c) !== String(value))
            value = c
    }

    onValueChanged: {
        if (value === undefined || value === null)
            return
        picker.red = __channel("readColorPropertyWithRed", value)
        picker.green = __channel("readColorPropertyWithGreen", value)
        picker.blue = __channel("readColorPropertyWithBlue", value)
        picker.alpha = __channel("readColorPropertyWithAlpha", value)
        // The picker's sliders show its channels only as they were when it was made.
        picker.redSlider.value = picker.red
        picker.greenSlider.value = picker.green
        picker.blueSlider.value = picker.blue
    }

    ColorPicker {
        id: picker
        width: control.width
        useAlpha: false
        valueIndicatorVisible: control.propMetaData && control.propMetaData.indicator === true
        onColorChanged: {
            if (redSlider.pressed || greenSlider.pressed || blueSlider.pressed)
                control.__moved()
        }
    }
}
