import QtQuick 2.15
import Lumo 1.0

// One animation of a SpriteSequence: a run of frameCount frames of a sheet and their timing. Frames are a
// grid strip (frameWidth x frameHeight, side by side from frameX, frameY) of the sheet image, or the
// frames named by frameNames in a JSON sheet (SpriteSequenceFromFile). Under the cocos renderer the
// renderer times the frames of the current animation; otherwise the sprite's own animation clock does,
// which runs on the QML animation driver and so advances exactly with a fixed frame step.
SpriteItem {
    id: sprite

    // Sheet image.
    property url source
    property alias frameWidth: sprite.width
    property alias frameHeight: sprite.height
    property int frameX: 0
    property int frameY: 0
    // 1-based alternatives to frameX / frameY; 0 is unset.
    property int startFrameColumn: 0
    property int startFrameRow: 0
    property int frameCount: 1
    // Frames per second; 0 is unset.
    property real frameRate: 0
    // Milliseconds per frame.
    property int frameDuration: 1000
    // Milliseconds for all frames; 0 is unset.
    property int duration: 0
    property bool loop: to === ""
    // Runs of a non-looping animation before it ends.
    property int repeatCount: 1
    // The sprite to switch to when this one ends.
    property string to: ""
    // At the end show the first frame (true) or the last one (false).
    property bool restoreOriginalFrame: true
    property bool mirrorX: false
    property bool mirrorY: false
    property string name: ""
    // Run the frames from the last to the first.
    property bool reverse: false
    // Frame names of a JSON sheet.
    property var frameNames
    // The JSON sheet, set by SpriteSequenceFromFile.
    property url spriteSheetFilename
    // Whether the animation advances; set by the sequence, cleared by the sprite when it finishes.
    property bool running: false
    // Cleared by the cocos renderer for the current animation: the renderer times its frames.
    property bool qmlAnimationTimerEnabled: true
    property int __frame: 0
    property int __repeatedCounter: 0
    // The frame of the sheet shown at step __frame of the run.
    readonly property int __sheetFrame: reverse ? frameCount - 1 - __frame : __frame
    // JSON frames for drawing without the cocos renderer (maps of SpriteImageItem.sheetFrames).
    property var __frames: []
    property bool __completed: false
    property bool __cocos: typeof cocosWrapper !== "undefined"

    signal animationFinished()
    signal spriteSheetFilenameHasChanged(url u)
    signal frameNumberChanged()

    function setFrameNumber(frameNumber) {
        __frame = frameNumber
        frameNumberChanged()
    }

    function nextFrame() {
        __frame = __frame + 1
        if (__frame < frameCount)
            return
        if (loop) {
            __frame = 0
            return
        }
        __repeatedCounter = __repeatedCounter + 1
        if (__repeatedCounter >= repeatCount) {
            running = false
            __repeatedCounter = 0
            __frame = restoreOriginalFrame ? 0 : frameCount - 1
            animationFinished()
        } else {
            __frame = 0
        }
    }

    function animationFinishedFromCocos() {
        animationFinished()
    }

    function updateFrameStartPosition() {
        if (frameWidth <= 0 || frameHeight <= 0)
            return
        if (startFrameColumn > 0)
            frameX = (startFrameColumn - 1) * frameWidth
        if (startFrameRow > 0)
            frameY = (startFrameRow - 1) * frameHeight
    }

    function __checkTiming() {
        if (frameCount <= 0)
            console.debug("WARNING: Sprite: frameCount of sprite '" + name + "' must be positive, it is", frameCount)
        else if (frameDuration <= 0 || frameRate < 0)
            console.debug("WARNING: Sprite: the frame rate of sprite '" + name + "' must be positive (frameRate",
                          frameRate, ", frameDuration", frameDuration + ")")
    }

    function __loadJsonFrames() {
        if (__cocos || !parent || !parent.sheetFrames || spriteSheetFilename.toString() === "" || !frameNames)
            return
        var frames = parent.sheetFrames(spriteSheetFilename, frameNames)
        if (frames.length === 0)
            return
        __frames = frames
        frameCount = frames.length
        frameWidth = frames[0].sw
        frameHeight = frames[0].sh
    }

    onFrameRateChanged: {
        if (!__completed || frameRate === 0)
            return
        if (frameRate < 0) {
            frameDuration = 0
            __checkTiming()
            return
        }
        frameDuration = 1000 / frameRate
        duration = frameDuration * frameCount
    }
    onDurationChanged: {
        if (!__completed || duration === 0 || frameCount <= 0)
            return
        frameDuration = duration / frameCount
        if (frameDuration > 0)
            frameRate = 1000 / frameDuration
    }
    onFrameWidthChanged: updateFrameStartPosition()
    onFrameHeightChanged: updateFrameStartPosition()
    onStartFrameColumnChanged: updateFrameStartPosition()
    onStartFrameRowChanged: updateFrameStartPosition()
    onRunningChanged: if (running) __frame = 0
    // A relative sheet name resolves against the document that set it, for both renderers.
    onSourceChanged: {
        var absolute = source.toString() === "" ? source : Qt.resolvedUrl(source, sprite)
        if (absolute.toString() !== source.toString())
            source = absolute
    }
    onSpriteSheetFilenameChanged: {
        __loadJsonFrames()
        spriteSheetFilenameHasChanged(spriteSheetFilename)
    }
    onFrameNamesChanged: if (__completed) __loadJsonFrames()

    Component.onCompleted: {
        if (frameRate < 0) {
            frameDuration = 0 // a rate that cannot be: the first frame stays
        } else if (frameRate > 0) {
            frameDuration = 1000 / frameRate
            duration = frameDuration * frameCount
        } else if (frameDuration !== 0) {
            frameRate = 1000 / frameDuration
            duration = frameDuration * frameCount
        } else if (duration !== 0 && frameCount > 0) {
            frameDuration = duration / frameCount
        }
        __completed = true
        __checkTiming()
        updateFrameStartPosition()
    }

    // Mirroring for the QML renderer; the cocos renderer flips the sprite itself.
    transform: Scale {
        origin.x: sprite.width / 2
        origin.y: sprite.height / 2
        xScale: sprite.mirrorX && !sprite.__cocos ? -1 : 1
        yScale: sprite.mirrorY && !sprite.__cocos ? -1 : 1
    }

    // The frame clock of the QML renderer. It animates a property rather than pausing: Qt times runs of
    // nothing but pauses with a wall-clock timer, which would not follow a fixed frame step.
    property real __framePhase: 0
    SequentialAnimation {
        running: sprite.running && sprite.qmlAnimationTimerEnabled && sprite.frameCount > 1
                 && sprite.frameDuration > 0 && !sprite.__cocos
        loops: Animation.Infinite
        NumberAnimation {
            target: sprite
            property: "__framePhase"
            from: 0
            to: 1
            duration: Math.max(1, sprite.frameDuration)
        }
        ScriptAction { script: sprite.nextFrame() }
    }

    // The current frame: a window onto the sheet image. A JSON frame keeps its trimmed rectangle at its
    // place in the untrimmed picture; a rotated one is stored turned clockwise and is turned back.
    Item {
        id: frameWindow

        property var f: sprite.__frames.length > sprite.__sheetFrame && sprite.__sheetFrame >= 0
                        ? sprite.__frames[sprite.__sheetFrame] : null

        visible: !sprite.__cocos
        clip: true
        x: f ? (f.sw - f.w) / 2 + f.ox : 0
        y: f ? (f.sh - f.h) / 2 - f.oy : 0
        width: f ? f.w : sprite.width
        height: f ? f.h : sprite.height

        Image {
            id: sheetImage

            source: frameWindow.visible ? (frameWindow.f && sprite.parent ? sprite.parent.spriteSheetSourceForJsonFile
                                                                           : sprite.source) : ""
            transformOrigin: Item.TopLeft
            rotation: frameWindow.f && frameWindow.f.rotated ? -90 : 0
            x: frameWindow.f ? (frameWindow.f.rotated ? -frameWindow.f.y : -frameWindow.f.x)
                             : -sprite.frameX - sprite.frameWidth * sprite.__sheetFrame
            y: frameWindow.f ? (frameWindow.f.rotated ? frameWindow.f.x + frameWindow.f.h : -frameWindow.f.y)
                             : -sprite.frameY
        }
    }
}
