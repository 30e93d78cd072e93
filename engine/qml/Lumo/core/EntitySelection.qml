import QtQuick

// Blinking highlight for the level editor: in the state "selected" the target item's opacity
// swings between 1 and 0.5 every 500 ms; leaving the state gives the item its opacity back.
Item {
    id: selection

    property alias opacityChangeItem: opacityAnimation.target

    NumberAnimation {
        id: opacityAnimation
        objectName: "opacityAnimation"
        property: "opacity"
        to: 0.5
        duration: 500
        onFinished: {
            if (selection.state !== "selected" || !target)
                return
            to = target.opacity === 0.5 ? 1 : 0.5
            start()
        }
    }

    states: State {
        name: "selected"
        PropertyChanges {
            target: selection.opacityChangeItem ? selection.opacityChangeItem : null
            opacity: 1
            explicit: true
        }
        StateChangeScript {
            script: {
                if (selection.opacityChangeItem) {
                    opacityAnimation.to = 0.5
                    opacityAnimation.start()
                }
            }
        }
    }

    onStateChanged: {
        if (state !== "selected")
            opacityAnimation.stop()
    }
}
