import QtQuick 2.15
import Lumo 1.0

// A picture (url): an image viewer showing the value and, as thumbnails to choose from, the ".png"
// files of the value's folder.
ItemEditorBaseDelegate {
    id: control

    property alias imageViewer: viewer
    property string __folder: ""

    valueText: value === undefined || value === null || String(value) === ""
               ? "" : String(fileUtils.cropPathAndKeepFilename(String(value), false))

    function __listFolder() {
        var text = value === undefined || value === null ? "" : String(value)
        var slash = text.lastIndexOf("/")
        var folder = slash < 0 ? "" : text.substring(0, slash + 1)
        if (folder === __folder)
            return
        __folder = folder
        var sources = []
        if (folder !== "") {
            // One thumbnail per picture: its resolution variants ("-sd", "-hd", "-hd2") are one image.
            var seen = {}
            var names = fileUtils.listFiles(folder, ["*.png"])
            for (var i = 0; i < names.length; ++i) {
                var name = String(names[i]).replace(/-(?:sd|hd|hd2)\.png$/, ".png")
                if (!seen[name]) {
                    seen[name] = true
                    sources.push(folder + name)
                }
            }
            sources.sort()
        }
        viewer.imageSources = sources
    }

    onValueChanged: {
        var text = value === undefined || value === null ? "" : String(value)
        if (String(viewer.fileUrl) !== text)
            viewer.fileUrl = text
        __listFolder()
    }

    ImageViewer {
        id: viewer
        width: control.width
        onFileUrlChanged: {
            if (String(control.value) !== String(fileUrl))
                control.value = fileUrl
        }
    }
}
