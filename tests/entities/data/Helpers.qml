import QtQuick
import Lumo 1.0

// ScriptComponent, EntitySelection and Core in a small entity.
Item {
    id: root
    property alias counting: countingScript
    property alias passive: passiveScript
    property alias missing: missingScript
    property alias selection: selection
    property alias highlighted: highlighted
    property alias actor: actor
    property alias core: core
    property alias idleCore: idleCore
    property string updateOrder

    Item { id: level }
    EntityManager { id: entityManager; entityContainer: level }

    EntityBase {
        id: actor
        entityType: "actor"
        objectName: "actor"
        property int initialized: 0
        property int updates: 0
        ScriptComponent { id: countingScript; javaScriptSourceUrl: "counting.js" }
        ScriptComponent { id: passiveScript; javaScriptSourceUrl: "passive.js" }
        ScriptComponent { id: missingScript; javaScriptSourceUrl: "nothing-here.js" }
    }

    Item {
        id: updated
        Item { objectName: "first"; function update() { root.updateOrder += "1" } }
        Item { objectName: "plain" }
        Item { objectName: "second"; function update() { root.updateOrder += "2" } }
    }
    Core { id: core; entityContainer: updated }
    Core { id: idleCore }

    Rectangle { id: highlighted; width: 10; height: 10; opacity: 0.8 }
    EntitySelection { id: selection; opacityChangeItem: highlighted }
}
