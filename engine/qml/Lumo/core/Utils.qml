import QtQuick 2.15

// Small helpers of the game window, reachable as gameWindow.utils.
QtObject {
    id: utils

    // The window that screenshots are taken of; the game window sets it to itself.
    property Item gameWindowItem: null

    // A random real in [minimum, maximum).
    function generateRandomValueBetween(minimum, maximum) {
        return Math.random() * (maximum - minimum) + minimum
    }

    // The file name of path without its folders (and without its extension when cropExtension is true).
    function cropPath(path, cropExtension) {
        return String(fileUtils.cropPathAndKeepFilename(path, cropExtension))
    }

    // Writes a PNG of a region. x, y, width and height are in the coordinates of scene (logical scene
    // pixels); without a scene they are window pixels and pass unchanged.
    function captureScreenshot(name, x, y, width, height, scene) {
        if (scene) {
            var topLeft = scene.mapToItem(gameWindowItem, x, y)
            x = topLeft.x
            y = topLeft.y
            width = width * scene.xScaleForScene
            height = height * scene.yScaleForScene
        }
        system.captureScreenshot(name, x, y, width, height)
    }

    // Writes a PNG of the whole window.
    function captureScreenshotFullscreen(name) {
        captureScreenshot(name, 0, 0, gameWindowItem ? gameWindowItem.width : 0,
                          gameWindowItem ? gameWindowItem.height : 0)
    }

    // The number of decimals of number as JavaScript writes it, in plain or exponent notation:
    // digits after the point minus the exponent, at least 0 (1.25 gives 2, 1.5e-7 gives 8).
    function decimals(number) {
        var parts = String(number).match(/(?:\.(\d+))?(?:[eE]([+-]?\d+))?$/)
        if (!parts)
            return 0
        var digits = parts[1] ? parts[1].length : 0
        var exponent = parts[2] ? Number(parts[2]) : 0
        return Math.max(0, digits - exponent)
    }
}
