import QtQuick 2.15
import Lumo 1.0
import "GUIScript.js" as GUIScript

// A skinnable push button for tools and debug screens: a background (the skin's buttonImage, or a
// flat rectangle without one) around a centred text, sized to the text plus the margins (pixels).
// With an iconName the image is the skin image's sibling "<name>-<iconName><suffix>.png".
Item {
    id: button

    property var platformStyle: defaultSkin
    property alias text: buttonText.text
    property alias textColor: buttonText.color
    property alias textItem: buttonText
    property alias font: buttonText.font
    property alias mouseArea: mouseArea
    property real marginHorizontal: 10
    property real marginVertical: 5
    property string iconName: ""
    property bool mirrorX: false
    property bool mirrorY: false

    signal clicked

    width: buttonText.width + 2 * marginHorizontal
    height: buttonText.height + 2 * marginVertical
    opacity: enabled ? platformStyle.opacityEnabled : platformStyle.opacityDisabled

    // The image named by the skin, or its icon variant.
    function __imageSource() {
        var name = String(platformStyle.buttonImage || "")
        if (name === "" || iconName === "")
            return name
        var suffixes = (typeof rootGameWindow !== "undefined" && rootGameWindow)
                ? rootGameWindow.contentScalingFileSuffixes : ({})
        var suffix = ""
        var base = name.replace(/\.png$/i, "")
        for (var s in suffixes) {
            if (base.indexOf(s) >= 0) {
                suffix = s
                base = base.substring(0, base.lastIndexOf(s))
                break
            }
        }
        return base + "-" + iconName + suffix + ".png"
    }

    function addBinding(target, toProp) {
        return GUIScript.addBinding(target, toProp, "button.text")
    }
    function removeBinding(target) {
        return GUIScript.removeBinding(target)
    }

    ButtonSkin {
        id: defaultSkin
    }

    Rectangle {
        id: plainBackground
        anchors.fill: parent
        visible: image.source == ""
        color: platformStyle.buttonColor !== undefined ? platformStyle.buttonColor : "#3a5f8f"
        border.color: platformStyle.borderColor !== undefined ? platformStyle.borderColor : color
        border.width: 1
        opacity: image.opacity
    }
    GUISkinImage {
        id: image
        anchors.fill: parent
        source: button.__imageSource()
        visible: source != ""
        mirrorX: button.mirrorX
        mirrorY: button.mirrorY
    }
    Text {
        id: buttonText
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 12
    }
    MouseArea {
        id: mouseArea
        anchors.fill: parent
        onPressed: image.opacity = 0.5
        onReleased: image.opacity = 1.0
        onCanceled: image.opacity = 1.0
        onClicked: button.clicked()
    }
}
