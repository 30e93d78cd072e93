import QtQuick 2.15
import Lumo 1.0
import "GUIScript.js" as GUIScript

// Four labelled sliders (red, green, blue and, with useAlpha, alpha; 0..255) under a preview strip.
// addBinding lets the picked colour drive an object's colour property (and its alpha property).
Item {
    id: colorPicker

    property var platformStyle: defaultSkin
    property color color: "#00000000"
    property int red: 0
    property int green: 0
    property int blue: 0
    property int alpha: 255
    property bool useAlpha: true
    readonly property real alphaNormalized: alpha / 255
    property bool valueIndicatorVisible: true
    property real minimumValue: 0.0
    // The channels run from 0 to 255.
    property real maximumValue: 255
    property real stepSize: 1
    property bool useResetButton: true
    property alias redSlider: redRow.slider
    property alias greenSlider: greenRow.slider
    property alias blueSlider: blueRow.slider
    property alias alphaSlider: alphaRow.slider
    // Target -> the Binding of its alpha property.
    property var __alphaBindings: []

    width: platformStyle.contentWidth
    height: column.height

    function __updateColor() {
        color = Qt.rgba(red / 255, green / 255, blue / 255, alpha / 255)
    }
    onRedChanged: __updateColor()
    onGreenChanged: __updateColor()
    onBlueChanged: __updateColor()
    onAlphaChanged: __updateColor()

    function __sliders() {
        return useAlpha ? [redRow.slider, greenRow.slider, blueRow.slider, alphaRow.slider]
                        : [redRow.slider, greenRow.slider, blueRow.slider]
    }

    // Configures the sliders from this picker's settings (each one's default is its channel's current
    // value), binds the channels to them, then the target's colorProp to color and, with useAlpha, its
    // alphaProp to alphaNormalized. True when every binding was made.
    function addBinding(target, colorProp, alphaProp) {
        var channels = ["red", "green", "blue", "alpha"]
        var sliders = __sliders()
        var ok = true
        for (var i = 0; i < sliders.length; ++i) {
            var s = sliders[i]
            var current = colorPicker[channels[i]]
            s.valueIndicatorVisible = valueIndicatorVisible
            s.minimumValue = minimumValue
            s.maximumValue = maximumValue
            s.stepSize = stepSize
            s.useResetButton = useResetButton
            s.defaultValue = current
            s.value = current
            ok = s.addBinding(colorPicker, channels[i]) && ok
        }
        ok = GUIScript.addBinding(target, colorProp, "colorPicker.color") && ok
        if (useAlpha && alphaProp) {
            var made = false
            for (var j = 0; j < __alphaBindings.length; ++j)
                made = made || __alphaBindings[j].target === target
            if (!made) {
                var binding = Qt.createQmlObject("import QtQuick 2.15; Binding { value: colorPicker.alphaNormalized; property: "
                                                 + JSON.stringify(String(alphaProp)) + " }", target, "ColorPickerAlpha")
                binding.target = target
                __alphaBindings.push({ "target": target, "binding": binding })
            }
            ok = !made && ok
        }
        return ok
    }
    function removeBinding(target) {
        var ok = GUIScript.removeBinding(target)
        for (var j = 0; j < __alphaBindings.length; ++j) {
            if (__alphaBindings[j].target === target) {
                __alphaBindings[j].binding.destroy()
                __alphaBindings.splice(j, 1)
                break
            }
        }
        var sliders = [redRow.slider, greenRow.slider, blueRow.slider, alphaRow.slider]
        for (var i = 0; i < sliders.length; ++i)
            sliders[i].removeBinding(colorPicker)
        return ok
    }

    ColorPickerSkin {
        id: defaultSkin
    }

    component ChannelRow: Item {
        property alias label: label.text
        property alias slider: channelSlider
        property int channel: 0
        signal moved(int channelValue)
        width: column.width
        height: channelSlider.height
        Text {
            id: label
            width: colorPicker.platformStyle.labelWidth
            anchors.verticalCenter: parent.verticalCenter
            color: colorPicker.platformStyle.textColor
            font.pixelSize: colorPicker.platformStyle.fontPixelSize
        }
        Slider {
            id: channelSlider
            x: colorPicker.platformStyle.labelWidth
            width: parent.width - x
            minimumValue: 0
            maximumValue: 255
            stepSize: 1
            defaultValue: parent.channel
            valueIndicatorVisible: colorPicker.valueIndicatorVisible
            value: parent.channel
            onValueChanged: parent.moved(Math.round(value))
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: platformStyle.spacing

        Rectangle {
            width: parent.width
            height: 20
            color: Qt.rgba(colorPicker.red / 255, colorPicker.green / 255, colorPicker.blue / 255, 1)
            opacity: colorPicker.useAlpha ? colorPicker.alpha / 255 : 1
        }
        ChannelRow {
            id: redRow
            label: "Red"
            channel: colorPicker.red
            onMoved: function (channelValue) {
                colorPicker.red = channelValue
            }
        }
        ChannelRow {
            id: greenRow
            label: "Green"
            channel: colorPicker.green
            onMoved: function (channelValue) {
                colorPicker.green = channelValue
            }
        }
        ChannelRow {
            id: blueRow
            label: "Blue"
            channel: colorPicker.blue
            onMoved: function (channelValue) {
                colorPicker.blue = channelValue
            }
        }
        ChannelRow {
            id: alphaRow
            visible: colorPicker.useAlpha
            label: "Alpha"
            channel: colorPicker.alpha
            onMoved: function (channelValue) {
                colorPicker.alpha = channelValue
            }
        }
    }
}
