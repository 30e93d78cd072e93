import QtQuick 2.15
import QtQuick.Window 2.15
import Lumo 1.0

// The root element of every game: the window the scenes scale to (width x height in window pixels).
// Holds the scale mode of the scenes, the file suffix list that chooses resolution variants of images,
// the shared settings, the FPS text of the QML renderer and the development keys.
GameWindowItem {
    id: gameWindow

    objectName: "gameWindow"
    width: 960
    height: 640

    // Default scale mode of every Scene.
    property string scaleMode: "letterbox"
    // The scene that is shown; it gets active focus when set.
    property var activeScene
    // Enables the development keys (resolution switching, fullscreen, quit).
    property bool resolutionChangingWithKeysEnabled: system.desktopPlatform
    property bool displayFpsEnabled: system.debugBuild
    property alias fpsTextItem: fpsText
    // Director frames per second, written every frame by the render bridge.
    property real framesPerSecond
    // Suffix -> { scaleThreshold, internalContentScaleFactor, optional requiredMaxTextureSize }.
    property var contentScalingFileSuffixes: ({
        "-sd": { "scaleThreshold": 1, "internalContentScaleFactor": 1, "requiredMaxTextureSize": 1024 },
        "-hd": { "scaleThreshold": 2, "internalContentScaleFactor": 2, "requiredMaxTextureSize": 2048 },
        "-hd2": { "scaleThreshold": 2.5, "internalContentScaleFactor": 4, "requiredMaxTextureSize": 4096 }
    })
    // The suffixes usable at the active scale, best resolution first.
    property var __scaleImageSuffixList
    // The scale of the scenes, written by them.
    property real xScaleForActiveScene
    property alias settings: settings
    property alias utils: utils
    // State shared by every CachedXMLHttpRequest.
    property alias globalProperties: globalProperties
    // True on a platform that cannot rotate the window when the game is configured for portrait; set
    // once at completion.
    property bool __portraitEmulated: false

    // Re-emitted from the render bridge when the window is minimised and restored.
    signal applicationPaused()
    signal applicationResumed()

    focus: resolutionChangingWithKeysEnabled

    // Hands an item created at run time (outside the entity manager) to the cocos renderer.
    function loadItemWithCocos(item) {
        if (typeof cocosWrapper !== "undefined") {
            console.debug("GameWindow: creating cocos item in cocosWrapper triggered by JavaScript code explicitly:",
                          item)
            cocosWrapper.createCocosTreeFromQmlTree(item)
        }
    }

    // Resizes window and view to biggerSide x smallerSide pixels, keeping the current orientation.
    function updateDeclarativeViewWindowSize(biggerSide, smallerSide) {
        var newWidth = smallerSide
        var newHeight = biggerSide
        if (width > height) {
            newWidth = biggerSide
            newHeight = smallerSide
        }
        console.debug("GameWindow: changing screen resolution to", newWidth, "*", newHeight)
        LumoApplication.updateWindowSize(Qt.size(newWidth, newHeight))
        notifyChildrenOfSizeChange()
    }

    // Called by the render bridge when the cocos window got a new client size (pixels).
    function reshape(width, height) {
        var result = LumoApplication.reshape(Qt.size(width, height))
        notifyChildrenOfSizeChange()
        return result
    }

    // Emits widthChanged() of every child (and of the item a child Loader shows), so that the render
    // bridge pushes the new window size to scenes and full-window items.
    function notifyChildrenOfSizeChange() {
        for (var i = 0; i < children.length; ++i) {
            var child = children[i]
            child.widthChanged()
            if (child.item && child.sourceComponent !== undefined && child.source !== undefined)
                child.item.widthChanged()
        }
    }

    // Rebuilds __scaleImageSuffixList from contentScalingFileSuffixes for xScaleForActiveScene, leaving
    // out the suffixes whose textures the device cannot load.
    function calculateScaleImageSuffixList() {
        var maxTextureSize = system.maxTextureSize
        var suffixes = []
        for (var suffix in contentScalingFileSuffixes) {
            var entry = contentScalingFileSuffixes[suffix]
            if (entry.scaleThreshold > xScaleForActiveScene)
                continue
            if (entry.requiredMaxTextureSize !== undefined && entry.requiredMaxTextureSize > maxTextureSize) {
                console.debug("GameWindow: the textures for this scalingFactor are not supported, because maxTextureSize is too low! maxTextureSize of device:",
                              maxTextureSize, ", required texSize for the contenScalingSuffix", suffix, ":",
                              entry.requiredMaxTextureSize)
                continue
            }
            suffixes.push(suffix)
        }
        suffixes.sort(sortSuffixesBasedOnScaleThreshold)
        __scaleImageSuffixList = suffixes
    }

    // Orders two suffixes by descending scaleThreshold.
    function sortSuffixesBasedOnScaleThreshold(a, b) {
        return contentScalingFileSuffixes[b].scaleThreshold - contentScalingFileSuffixes[a].scaleThreshold
    }

    onActiveSceneChanged: {
        if (activeScene)
            activeScene.forceActiveFocus()
    }
    // A scene made active while the game window is being created is not yet in a window, where the
    // focus it was given is lost: it takes focus again when the game window is shown in one.
    Window.onWindowChanged: {
        if (Window.window && activeScene)
            activeScene.forceActiveFocus()
    }
    onDisplayFpsEnabledChanged: setDisplayFPS(displayFpsEnabled)
    onXScaleForActiveSceneChanged: {
        calculateScaleImageSuffixList()
        if (typeof cocosWrapper !== "undefined")
            cocosWrapper.setLumoContentScaleFactor(xScaleForActiveScene)
    }

    Keys.onPressed: function(event) {
        if (system.publishBuild || !resolutionChangingWithKeysEnabled)
            return
        if (event.key === Qt.Key_Escape) {
            console.debug("GameWindow: Escape pressed, quit application")
            event.accepted = true
            system.pauseGameForObject(gameWindow)
            Qt.quit()
            return
        }
        if (event.modifiers !== Qt.ControlModifier)
            return
        var sizes = {}
        sizes[Qt.Key_1] = [960, 640]
        sizes[Qt.Key_2] = [480, 320]
        sizes[Qt.Key_3] = [1136, 640]
        sizes[Qt.Key_4] = [640, 360]
        sizes[Qt.Key_5] = [854, 480]
        sizes[Qt.Key_6] = [800, 480]
        sizes[Qt.Key_7] = [1024, 768]
        if (event.key === Qt.Key_F) {
            event.accepted = true
            fullscreen = !fullscreen
        } else if (sizes[event.key] !== undefined) {
            event.accepted = true
            updateDeclarativeViewWindowSize(sizes[event.key][0], sizes[event.key][1])
        }
    }

    Connections {
        target: typeof cocosWrapper !== "undefined" ? cocosWrapper : null
        ignoreUnknownSignals: true
        function onApplicationPaused() {
            console.debug("GameWindow: applicationPaused()")
            gameWindow.applicationPaused()
        }
        function onApplicationResumed() {
            console.debug("GameWindow: applicationResumed()")
            gameWindow.applicationResumed()
        }
    }

    // Portrait emulation where the platform cannot rotate the window.
    transform: [
        Rotation { angle: gameWindow.__portraitEmulated ? 270 : 0 },
        Translate { y: gameWindow.__portraitEmulated ? gameWindow.width : 0 }
    ]

    Component.onCompleted: {
        // The cocos director draws its own FPS label; show only one counter.
        if (typeof cocosWrapper !== "undefined")
            fpsText.visible = false
        var portrait = system.screenOrientation === System.ScreenOrientationPortrait
                || system.screenOrientation === System.ScreenOrientationSensorPortrait
        if (system.isPlatform(System.Meego) && portrait) {
            console.debug("GameWindow: manually change the orientation on Meego from the default landscape to portrait")
            __portraitEmulated = true
        }
    }

    Text {
        id: fpsText
        objectName: "fpsTextItem"
        x: 20
        y: 20
        z: 100
        // Fixed, so that the size does not change with the number of digits.
        width: 100
        color: "blue"
        visible: gameWindow.displayFpsEnabled
        text: visible && typeof avgFps !== "undefined" ? "fps: " + avgFps : ""
    }

    Settings {
        id: settings
    }

    Utils {
        id: utils
        gameWindowItem: gameWindow
    }

    Item {
        id: globalProperties
        property var currentlyReadFiles: ({})
        property var cachedFileReadResults: ({})
    }
}
