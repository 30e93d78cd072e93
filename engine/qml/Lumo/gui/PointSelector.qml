import QtQuick 2.15
import Lumo 1.0
import "GUIScript.js" as GUIScript

// A point picked with two sliders: x across the top, y (inverted, so up is more) centred below it.
Item {
    id: pointSelector

    property var platformStyle: defaultSkin
    property alias minimumValueX: sliderX.minimumValue
    property alias maximumValueX: sliderX.maximumValue
    property alias stepSizeX: sliderX.stepSize
    property alias valueX: sliderX.value
    property alias valueIndicatorX: sliderX.valueIndicatorVisible
    property alias invertedX: sliderX.inverted
    property alias defaultValueX: sliderX.defaultValue
    property alias elementX: sliderX
    property alias minimumValueY: sliderY.minimumValue
    property alias maximumValueY: sliderY.maximumValue
    property alias stepSizeY: sliderY.stepSize
    property alias valueY: sliderY.value
    property alias valueIndicatorY: sliderY.valueIndicatorVisible
    property alias invertedY: sliderY.inverted
    property alias defaultValueY: sliderY.defaultValue
    property alias elementY: sliderY

    width: platformStyle.contentWidth
    height: width * 0.8

    // Binds target's toProp1 to the x value and toProp2 to the y value.
    function addBinding(target, toProp1, toProp2) {
        var okX = sliderX.addBinding(target, toProp1)
        var okY = sliderY.addBinding(target, toProp2)
        return okX && okY
    }
    function removeBinding(target) {
        var okX = sliderX.removeBinding(target)
        var okY = sliderY.removeBinding(target)
        return okX && okY
    }

    PointSelectorSkin {
        id: defaultSkin
    }

    Slider {
        id: sliderX
        width: parent.width
    }
    Slider {
        id: sliderY
        orientation: Qt.Vertical
        inverted: true
        anchors.horizontalCenter: parent.horizontalCenter
        y: sliderX.height
        height: pointSelector.height - sliderX.height
    }
}
