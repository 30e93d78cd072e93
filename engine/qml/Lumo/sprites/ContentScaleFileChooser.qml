import QtQuick 2.15
import Lumo 1.0

// Turns a file name into the name of its resolution variant for the current content scale ("-sd",
// "-hd", "-hd2" before the ending) and yields the factor that shrinks the loaded picture back to
// logical size. A file is chosen once, when the scale is known, and never switched afterwards; the
// variant's existence is not checked.
ContentScaleFactorObject {
    id: chooser

    // The file name as written, with or without a known suffix.
    property url filename
    // The usable suffixes, best first (the game window's list).
    property var scaleImageSuffixList: typeof rootGameWindow !== "undefined" && rootGameWindow
                                       ? rootGameWindow.__scaleImageSuffixList : undefined
    // The chosen file name; set once.
    property string modifiedFilename
    // 1 / internalContentScaleFactor of the chosen suffix.
    property real internalScaleFactorForMultiResImages: 1

    function modifyFilenameBasedOnSceneScale(filename) {
        if (modifiedFilename !== "")
            return
        if (typeof contentScaleFactorValid === "undefined" || !contentScaleFactorValid)
            return
        if (!scaleImageSuffixList || scaleImageSuffixList.length === 0)
            return
        var name = filename ? filename.toString() : ""
        if (name === "") {
            console.debug("ContentScaleFileChooser: filename is undefined")
            return
        }
        var dot = name.lastIndexOf(".")
        var slash = name.lastIndexOf("/")
        var ending = dot > slash ? name.substring(dot) : ""
        var base = dot > slash ? name.substring(0, dot) : name
        var table = rootGameWindow.contentScalingFileSuffixes
        for (var known in table) {
            if (base.length > known.length && base.substring(base.length - known.length) === known) {
                base = base.substring(0, base.length - known.length)
                break
            }
        }
        var suffix = scaleImageSuffixList[0]
        internalScaleFactorForMultiResImages = 1 / table[suffix].internalContentScaleFactor
        modifiedFilename = base + suffix + ending
    }

    onFilenameChanged: modifyFilenameBasedOnSceneScale(filename)
    onContentScaleFactorBecameValid: modifyFilenameBasedOnSceneScale(filename)
    onScaleImageSuffixListChanged: {
        if (filename.toString() !== "" && typeof contentScaleFactorValid !== "undefined" && contentScaleFactorValid)
            modifyFilenameBasedOnSceneScale(filename)
    }
}
