import QtQuick 2.15

// Stand-in, until the engine offers MultiResolutionImage: shows the file variant ("-sd", "-hd" or
// "-hd2") that suits the window's scale and keeps its width and height in scene (sd) pixels.
Item {
    id: multiResImage

    objectName: "multiResImage"
    property url source
    property alias mirror: image.mirror
    property alias mirrorX: image.mirror
    readonly property var __window: typeof rootGameWindow !== "undefined" ? rootGameWindow : null
    readonly property var __suffixes: __window && typeof contentScaleFactorValid !== "undefined" && contentScaleFactorValid
                                      ? __window.__scaleImageSuffixList : undefined
    readonly property string __suffix: __suffixes && __suffixes.length > 0 ? __suffixes[0] : ""
    // Shrinks the picture of a high-resolution variant back to scene pixels: 1, 0.5 or 0.25.
    readonly property real __factor: __suffix !== "" ? 1 / __window.contentScalingFileSuffixes[__suffix].internalContentScaleFactor : 1
    readonly property string __chosen: __suffix !== "" ? __withSuffix(source.toString(), __suffix) : ""

    width: image.implicitWidth * __factor
    height: image.implicitHeight * __factor

    // "img/a.png" or "img/a-sd.png" with "-hd" gives "img/a-hd.png".
    function __withSuffix(name, suffix) {
        if (name === "")
            return ""
        var dot = name.lastIndexOf(".")
        var base = name.substring(0, dot)
        var ending = name.substring(dot)
        for (var known in __window.contentScalingFileSuffixes) {
            if (base.length > known.length && base.substring(base.length - known.length) === known) {
                base = base.substring(0, base.length - known.length)
                break
            }
        }
        return base + suffix + ending
    }

    Image {
        id: image
        objectName: "multiResImage_image"
        source: multiResImage.__chosen
        width: multiResImage.width / multiResImage.__factor
        height: multiResImage.height / multiResImage.__factor
        transformOrigin: Item.TopLeft
        scale: multiResImage.__factor
    }
}
