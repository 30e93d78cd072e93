import QtQuick 2.15
import Lumo 1.0

// An image that loads the resolution variant of source that suits the content scale and keeps its own
// size in logical (sd) units whatever file was loaded: unsized it measures the picture's logical size,
// sized it stretches the picture. "button.png" and "button-sd.png" select the same files.
Item {
    id: multiResImage

    objectName: "multiResImage"

    // Relative names resolve against the document that declares the image.
    property url source
    property alias mirrorX: image.mirror
    property alias mirror: image.mirror
    property alias mirrorY: image.mirrorY
    // The inner image, drawn scaled by the chooser's factor from its top-left corner.
    property alias image: image
    property alias fileChooser: fileChooser

    width: 0
    height: 0

    onWidthChanged: {
        var f = fileChooser.internalScaleFactorForMultiResImages
        if (width !== 0 && width !== image.width * f && image.width !== 0)
            image.width = width / f
    }
    onHeightChanged: {
        var f = fileChooser.internalScaleFactorForMultiResImages
        if (height !== 0 && height !== image.height * f && image.height !== 0)
            image.height = height / f
    }

    Image {
        id: image

        objectName: "multiResImage_image"
        // Vertical flip; the QML renderer flips with a transform, the cocos renderer flips the sprite.
        property bool mirrorY: false
        // Texture pixel format for the cocos renderer (BackgroundImage sets it).
        property int pixelFormat: multiResImage.pixelFormat !== undefined ? multiResImage.pixelFormat : 0

        transformOrigin: Item.TopLeft
        scale: fileChooser.internalScaleFactorForMultiResImages
        transform: Scale {
            origin.y: image.height / 2
            yScale: image.mirrorY && typeof cocosWrapper === "undefined" ? -1 : 1
        }

        onWidthChanged: {
            var f = fileChooser.internalScaleFactorForMultiResImages
            if (multiResImage.width === 0)
                multiResImage.width = width * f
            else
                width = multiResImage.width / f
        }
        onHeightChanged: {
            var f = fileChooser.internalScaleFactorForMultiResImages
            if (multiResImage.height === 0)
                multiResImage.height = height * f
            else
                height = multiResImage.height / f
        }
    }

    ContentScaleFileChooser {
        id: fileChooser

        objectName: "multiResImage_fileChooser"
        filename: multiResImage.source.toString() === "" ? "" : Qt.resolvedUrl(multiResImage.source, multiResImage)
        onModifiedFilenameChanged: image.source = modifiedFilename
    }
}
