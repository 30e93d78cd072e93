import QtQuick 2.15
import Lumo 1.0
import "GUIScript.js" as GUIScript

// Shows the picture at fileUrl with its file name and, below a separator, a thumbnail per entry of
// imageSources; clicking a thumbnail shows that picture.
Item {
    id: imageViewer

    property var platformStyle: defaultSkin
    property url fileUrl
    property var imageSources: []
    property var __thumbnails: []

    width: platformStyle.textureDisplaySize
    height: column.height

    function addBinding(target, toProp) {
        return GUIScript.addBinding(target, toProp, "imageViewer.fileUrl")
    }
    function removeBinding(target) {
        return GUIScript.removeBinding(target)
    }

    onImageSourcesChanged: {
        for (var i = 0; i < __thumbnails.length; ++i)
            __thumbnails[i].destroy()
        var made = []
        var component = Qt.createComponent("ImageRepeaterModel.qml")
        if (component.status !== Component.Ready) {
            console.debug("[ImageViewer] ERROR: loading repeater object failed:", component.errorString())
            __thumbnails = made
            return
        }
        var sources = imageSources || []
        for (var j = 0; j < sources.length; ++j) {
            var thumbnail = component.createObject(thumbnails, {
                                                       "source": sources[j],
                                                       "width": platformStyle.textureDisplaySize,
                                                       "height": platformStyle.textureDisplaySize
                                                   })
            if (!thumbnail) {
                console.debug("[ImageViewer] ERROR: creating repeater object failed!")
                continue
            }
            thumbnail.anchors.horizontalCenter = thumbnails.horizontalCenter
            thumbnail.selected.connect(function (source) {
                imageViewer.fileUrl = source
            })
            if (typeof rootGameWindow !== "undefined" && rootGameWindow)
                rootGameWindow.loadItemWithCocos(thumbnail)
            made.push(thumbnail)
        }
        __thumbnails = made
    }

    ImageViewerSkin {
        id: defaultSkin
    }

    Column {
        id: column
        width: parent.width
        spacing: platformStyle.spacing

        Item {
            width: platformStyle.textureDisplaySize
            height: platformStyle.textureDisplaySize
            anchors.horizontalCenter: parent.horizontalCenter
            MultiResolutionImage {
                anchors.centerIn: parent
                source: imageViewer.fileUrl
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            text: (imageViewer.fileUrl != "" && typeof rootGameWindow !== "undefined" && rootGameWindow)
                  ? rootGameWindow.utils.cropPath(imageViewer.fileUrl, false) : ""
            color: platformStyle.textColor
            font.pixelSize: platformStyle.fontPixelSize
        }
        Rectangle {
            width: parent.width
            height: platformStyle.seperatorSize
            color: platformStyle.separatorColor
        }
        Column {
            id: thumbnails
            width: parent.width
            spacing: platformStyle.spacing
        }
    }
}
