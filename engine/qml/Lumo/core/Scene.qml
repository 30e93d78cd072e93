import QtQuick 2.15

// A game screen written for one logical size (width x height, in scene pixels). It scales itself and its
// children to the game window with the window's scaleMode, and places itself in the window after
// sceneAlignmentX and sceneAlignmentY. Children anchored to gameWindowAnchorItem reach the window's
// edges, also where the scaled scene leaves bars at the sides.
Item {
    id: scene

    width: 480
    height: 320

    // Snapping raster of the level editor, in scene pixels.
    property real gridSize: 16
    // "left", "center" or "right".
    property string sceneAlignmentX: "center"
    // "top", "center" or "bottom".
    property string sceneAlignmentY: "center"
    // An item covering the whole window, in scene coordinates.
    property alias gameWindowAnchorItem: gameWindowAnchorItem
    // The applied scale factors (window pixels per scene pixel). Computed; an unknown scaleMode keeps the
    // previous factors.
    property real xScaleForScene: 1
    property real yScaleForScene: 1
    // The window this scene scales to.
    property var sceneGameWindow: typeof rootGameWindow !== "undefined" ? rootGameWindow : null
    // "letterbox", "zoomEven", "zoomStretch" or "none".
    property string scaleMode: sceneGameWindow ? sceneGameWindow.scaleMode : ""
    // The scene's offset in the window, in scene pixels.
    property real __xOffsetForAbsoluteWindowCoordinates: x / xScaleForScene
    property real __yOffsetForAbsoluteWindowCoordinates: y / yScaleForScene

    visible: opacity > 0
    transform: Scale {
        xScale: scene.xScaleForScene
        yScale: scene.yScaleForScene
    }

    function calculateXScaleForScaleMode(mode) {
        if (!sceneGameWindow) {
            console.debug("Scene: returning 1 for the xScaleForScene, but sceneGameWindow was invalid! this is the scene:",
                          scene)
            return 1
        }
        return __scaleForScaleMode(mode, sceneGameWindow.width / width, sceneGameWindow.width / width,
                                   sceneGameWindow.height / height)
    }

    function calculateYScaleForScaleMode(mode) {
        if (!sceneGameWindow)
            return 1
        return __scaleForScaleMode(mode, sceneGameWindow.height / height, sceneGameWindow.width / width,
                                   sceneGameWindow.height / height)
    }

    // The factor of one axis: ownFactor is that axis' window-to-scene ratio, sx and sy are both ratios.
    // Returns undefined for an unknown mode.
    function __scaleForScaleMode(mode, ownFactor, sx, sy) {
        if (mode === "letterbox")
            return Math.min(sx, sy)
        if (mode === "zoomEven")
            return Math.max(sx, sy)
        if (mode === "zoomStretch")
            return ownFactor
        if (mode === "none")
            return 1
        console.debug("ERROR: unknown scaleMode:", mode)
        return undefined
    }

    function __updateScaleFactors() {
        var xScale = calculateXScaleForScaleMode(scaleMode)
        var yScale = calculateYScaleForScaleMode(scaleMode)
        if (xScale !== undefined)
            xScaleForScene = xScale
        if (yScale !== undefined)
            yScaleForScene = yScale
    }

    // Places the scene in the window after its alignment; an unknown alignment only logs.
    function __updatePlacement() {
        if (!sceneGameWindow) {
            x = 0
            y = 0
            return
        }
        var freeWidth = sceneGameWindow.width - width * xScaleForScene
        if (sceneAlignmentX === "center")
            x = freeWidth / 2
        else if (sceneAlignmentX === "left")
            x = 0
        else if (sceneAlignmentX === "right")
            x = freeWidth
        else
            console.debug("ASSERT: undefined sceneAlignmentX:", sceneAlignmentX)

        var freeHeight = sceneGameWindow.height - height * yScaleForScene
        if (sceneAlignmentY === "center")
            y = freeHeight / 2
        else if (sceneAlignmentY === "top")
            y = 0
        else if (sceneAlignmentY === "bottom")
            y = freeHeight
        else
            console.debug("ASSERT: undefined sceneAlignmentY:", sceneAlignmentY)
    }

    // Recomputes factors and placement from the current window and scene sizes.
    function __update() {
        __updateScaleFactors()
        __updatePlacement()
    }

    // A new window or scale mode: recompute, and make sure the window's active scale is this scene's
    // even when the factor itself did not change.
    function __scaleSettingChanged(handlerName) {
        if (!sceneGameWindow || scaleMode === "")
            return
        __update()
        if (sceneGameWindow.xScaleForActiveScene !== xScaleForScene) {
            console.debug("Scene: " + handlerName + ": xScaleForScene(" + xScaleForScene
                          + ") differs from xScaleForActiveScene(" + sceneGameWindow.xScaleForActiveScene
                          + ")")
            sceneGameWindow.xScaleForActiveScene = xScaleForScene
        }
    }

    onXScaleForSceneChanged: {
        if (sceneGameWindow)
            sceneGameWindow.xScaleForActiveScene = xScaleForScene
    }
    onSceneGameWindowChanged: __scaleSettingChanged("onSceneGameWindowChanged")
    onScaleModeChanged: __scaleSettingChanged("onScaleModeChanged")
    onSceneAlignmentXChanged: __updatePlacement()
    onSceneAlignmentYChanged: __updatePlacement()
    onWidthChanged: __update()
    onHeightChanged: __update()
    Component.onCompleted: __update()

    Connections {
        target: scene.sceneGameWindow
        ignoreUnknownSignals: true
        function onWidthChanged() { scene.__update() }
        function onHeightChanged() { scene.__update() }
    }

    // The render bridge recomputes a node's size when its item's width changes: follow the size of the
    // container the scene is shown in.
    Connections {
        target: scene.parent ? (scene.parent.parent ? scene.parent.parent : scene.parent) : null
        ignoreUnknownSignals: true
        function onWidthChanged() { scene.widthChanged() }
    }

    Item {
        id: gameWindowAnchorItem
        // The window's size divided by the scale; the same as the scene size plus the bars at both sides.
        x: -scene.x / scene.xScaleForScene
        y: -scene.y / scene.yScaleForScene
        width: (scene.sceneGameWindow ? scene.sceneGameWindow.width : scene.width * scene.xScaleForScene)
               / scene.xScaleForScene
        height: (scene.sceneGameWindow ? scene.sceneGameWindow.height : scene.height * scene.yScaleForScene)
                / scene.yScaleForScene
    }
}
