import QtQuick

// An older per-frame update loop, kept beside the engine's scheduler: every 16 ms it measures the time
// since the last pass and calls update() on every child of entityContainer that has such a function,
// in child order. The loop runs only with an entityContainer.
Item {
    id: core
    objectName: "Core"

    // Seconds since the previous pass.
    property real deltaTime: 0
    // Seconds summed over all passes.
    property double timeSum: 0
    property date lastUpdate: new Date()
    property variant entityContainer

    function update() {
        var now = new Date()
        deltaTime = (now.getTime() - lastUpdate.getTime()) * 0.001
        lastUpdate = now
        timeSum += deltaTime
        if (!entityContainer)
            return
        var entities = entityContainer.children
        for (var i = 0; i < entities.length; ++i) {
            if (typeof entities[i].update === "function")
                entities[i].update()
        }
    }

    Timer {
        id: updateTimer
        objectName: "updateTimer"
        interval: 16
        repeat: true
        running: true
        onTriggered: core.update()
    }

    Component.onCompleted: {
        if (!entityContainer) {
            console.debug("WARNING: no entityContainer specified for core, do not run the update loop!")
            updateTimer.stop()
            return
        }
        console.debug("initialized Core, lastUpdate date property: " + lastUpdate)
    }
}
