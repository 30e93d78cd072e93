import QtQuick 2.15
import Lumo 1.0

// Holds several Sprite animations and shows one of them, the current animation; switches between them
// by name (jumpTo, goalSprite) or by itself when a non-looping animation with a "to" sprite ends.
// Children that are not sprites (mouse areas, rectangles) stay as they are. Its size is the current
// frame's size times the sheet's content-scale factor unless set; a set size stretches the frames.
SpriteImageItem {
    id: sequence

    // The sprite children, in order; filled at completion.
    property var sprites: []
    property var currentAnimation: null
    property int currentAnimationIndex: 0
    // Setting it switches to the sprite of that name.
    property string goalSprite: ""
    property bool running: true
    // Sheet image shared by all sprites.
    property url spriteSheetSource
    // Place the frames so that the sequence's position is their centre.
    property bool translateToCenterAnchor: true
    property real vertexZ: 0
    // Texture pixel format for the cocos renderer (0: from the sheet).
    property int pixelFormat: 0
    property bool ignoreWidthAndHeightChangedSignals: false
    property real __xScale: 1
    property real __yScale: 1
    property real __internalScaleFactorForMultiResImages: 1
    property bool __completed: false

    signal animationFinished()
    signal animationChanged(string name)

    implicitWidth: currentAnimation ? currentAnimation.width * __internalScaleFactorForMultiResImages : 0
    implicitHeight: currentAnimation ? currentAnimation.height * __internalScaleFactorForMultiResImages : 0

    transform: Scale {
        xScale: sequence.__xScale * sequence.__internalScaleFactorForMultiResImages
        yScale: sequence.__yScale * sequence.__internalScaleFactorForMultiResImages
    }

    function __spriteNamed(name) {
        for (var i = 0; i < sprites.length; ++i) {
            if (sprites[i].name === name)
                return i
        }
        return -1
    }

    // The sprite's centre on the sequence's position.
    function __centre(sprite) {
        sprite.x = Qt.binding(function() { return -sprite.width / 2 })
        sprite.y = Qt.binding(function() { return -sprite.height / 2 })
    }

    function __updateXScale() {
        if (currentAnimation && currentAnimation.width !== 0)
            __xScale = width / (currentAnimation.width * __internalScaleFactorForMultiResImages)
    }

    function __updateYScale() {
        if (currentAnimation && currentAnimation.height !== 0)
            __yScale = height / (currentAnimation.height * __internalScaleFactorForMultiResImages)
    }

    function __applySharedSheet() {
        if (spriteSheetSource.toString() === "")
            return
        var sheet = Qt.resolvedUrl(spriteSheetSource, sequence)
        for (var i = 0; i < sprites.length; ++i) {
            if (sprites[i].source !== sheet)
                sprites[i].source = sheet
        }
        if (currentAnimation && currentAnimation.width !== 0 && currentAnimation.width !== width)
            widthChanged()
        if (currentAnimation && currentAnimation.height !== 0 && currentAnimation.height !== height)
            heightChanged()
    }

    function jumpTo(name) {
        console.debug("SpriteSequence: jumpTo() called for", name)
        var index = __spriteNamed(name)
        if (index < 0) {
            if (sprites.length > 0)
                console.debug("ERROR: sprite animation with name '" + name + "' could not be found")
            return
        }
        var found = sprites[index]
        var changed = found !== currentAnimation
        if (currentAnimation) {
            currentAnimation.running = false
            if (changed) {
                currentAnimation.visible = false
                currentAnimation.enabled = false
            }
        }
        found.running = true
        found.visible = true
        found.enabled = true
        currentAnimationIndex = index
        currentAnimation = found
        if (!running)
            running = true
        __updateXScale()
        __updateYScale()
        if (changed)
            animationChanged(name)
    }

    onGoalSpriteChanged: {
        if (!__completed)
            return
        console.debug("SpriteSequence: onGoalSpriteChanged called for", goalSprite)
        jumpTo(goalSprite)
    }
    onRunningChanged: if (currentAnimation) currentAnimation.running = running
    onWidthChanged: if (!ignoreWidthAndHeightChangedSignals) __updateXScale()
    onHeightChanged: if (!ignoreWidthAndHeightChangedSignals) __updateYScale()
    on__InternalScaleFactorForMultiResImagesChanged: {
        __updateXScale()
        __updateYScale()
    }
    onSpriteSheetSourceChanged: if (__completed) __applySharedSheet()

    Connections {
        target: sequence.currentAnimation
        ignoreUnknownSignals: true
        function onAnimationFinished() {
            var finished = sequence.currentAnimation
            console.debug("SpriteSequence.currentAnimation finished for animation name", finished.name)
            sequence.animationFinished()
            if (finished.to !== "")
                sequence.jumpTo(finished.to)
            else
                sequence.running = false
        }
        function onWidthChanged() { sequence.widthChanged() }
        function onHeightChanged() { sequence.heightChanged() }
    }

    Component.onCompleted: {
        var list = []
        for (var i = 0; i < children.length; ++i) {
            var child = children[i]
            if (!isObjectASprite(child))
                continue
            child.visible = false
            if (translateToCenterAnchor)
                __centre(child)
            list.push(child)
        }
        sprites = list
        __applySharedSheet()
        __completed = true
        var name = goalSprite !== "" ? goalSprite : (sprites.length > 0 ? sprites[0].name : "")
        var index = __spriteNamed(name)
        if (index < 0) {
            if (sprites.length > 0)
                console.debug("ERROR: sprite animation with name '" + name + "' could not be found")
            return
        }
        var first = sprites[index]
        first.running = running
        first.visible = true
        first.enabled = true
        currentAnimationIndex = index
        currentAnimation = first
        __updateXScale()
        __updateYScale()
        animationChanged(name)
    }
}
