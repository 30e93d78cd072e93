import QtQuick
import Lumo 1.0

// Root of every game entity. Adds the identity the EntityManager works with (entityId, entityType,
// variationType), the pooling switches and four lifecycle signals, and registers itself with the
// manager (reached by the id "entityManager") when it completes.
//
// Signal order: creation -> entityCreated; moved into a pool -> entityDestroyed, movedToPool; taken
// from the pool -> usedFromPool, entityCreated; final deletion -> entityDestroyed. With pooling on,
// entityCreated and entityDestroyed can therefore arrive several times per object.
EntityDeclarative {
    id: entity

    // Unique id within the manager; empty means "let the manager generate one". The manager writes the
    // final id back.
    property string entityId
    property string entityType: "UNDEFINED_ENTITY_TYPE"
    property string variationType
    // Whether the entity's colliders take part in the simulation; an invisible (pooled) entity's don't.
    property bool collidersActive: visible
    // Protects the entity from every removal through the manager and from serialisation.
    property bool preventFromRemovalFromEntityManager: false
    // Names of extra properties written by the manager's serialisation.
    property variant toStoreProperties: []
    // Per-entity pooling switch; pooling happens only when the manager's switch is on too.
    property bool poolingEnabled: false

    // Records made by saveProperties: [{objectPointer, storedProperties}], parents before children.
    property variant __defaultProperties
    property bool __entityManagerDestroyed: false

    signal entityCreated
    signal entityDestroyed
    signal movedToPool
    signal usedFromPool

    objectName: entityId
    transformOrigin: Item.TopLeft

    function isOfType(type) {
        return type === entityType || type === variationType
    }

    // First direct child whose objectName is the argument, or undefined.
    function getComponent(name) {
        for (var i = 0; i < children.length; ++i) {
            if (children[i].objectName === name)
                return children[i]
        }
        return undefined
    }

    function removeEntity() {
        if (__managerReachable())
            entityManager.removeEntityById(entityId)
    }

    // Snapshot of object's (and, recursively, its child items') property values that the system object
    // accepts for pooling: writable and not bound. The identity properties belong to the manager and
    // are never stored. The engine calls neither this nor resetDefaultProperties: a pooled entity that
    // wants its initial values back on reuse calls saveProperties once (e.g. when it completes) and
    // resetDefaultProperties in its usedFromPool handler, which runs after the creation map is applied.
    function saveProperties(object) {
        if (!object)
            return
        if (typeof system === "undefined" || !system) {
            console.debug("ERROR: EntityBase: no system object found, cannot save properties of", object)
            return
        }
        var stored = {}
        for (var name in object) {
            if (name === "__defaultProperties" || (object === entity && __isIdentityProperty(name)))
                continue
            if (typeof object[name] === "function")
                continue
            if (!system.isPropertySerializableAtPooling(object, name))
                continue
            var value = restorablePropertyValue(object, name)
            if (value !== undefined)
                stored[name] = value
        }
        var records = __defaultProperties ? __defaultProperties : []
        records.push({"objectPointer": object, "storedProperties": stored})
        __defaultProperties = records
        var items = object.children
        if (!items)
            return
        for (var i = 0; i < items.length; ++i)
            saveProperties(items[i])
    }

    // Restores the snapshot of saveProperties. The entity's own visible is set last, so it never shows
    // at its old position. Values go back through writePropertyKeepingBindings, so a property whose
    // value a QML binding computes keeps that binding: it is corrected by the binding itself once its
    // inputs are restored.
    function resetDefaultProperties() {
        var records = __defaultProperties
        if (!records)
            return
        for (var r = 0; r < records.length; ++r) {
            var target = records[r].objectPointer
            if (!target)
                continue
            var stored = records[r].storedProperties
            for (var name in stored) {
                if (r === 0 && name === "visible")
                    continue
                if (stored[name] === target[name])
                    continue
                try {
                    if (!writePropertyKeepingBindings(target, name, stored[name]))
                        console.debug("EntityBase: error message at resetting stored properties:", "cannot write property", name, "of", target)
                } catch (error) {
                    console.debug("EntityBase: error message at resetting stored properties:", error)
                }
            }
        }
        var first = records[0].storedProperties
        if (records.length > 1 && first.visible !== undefined && first.visible !== visible)
            visible = first.visible
    }

    function __isIdentityProperty(name) {
        return name === "entityId" || name === "entityType" || name === "variationType" || name === "objectName"
    }

    function __managerReachable() {
        if (typeof entityManager === "undefined" || !entityManager) {
            console.debug("ERROR: EntityBase: no EntityManager with the id entityManager is reachable from entity", entityId)
            return false
        }
        return true
    }

    Connections {
        target: typeof entityManager !== "undefined" ? entityManager : null
        ignoreUnknownSignals: true
        function onEntityManagerDestroyed() { entity.__entityManagerDestroyed = true }
    }

    Component.onCompleted: {
        if (entityType === "UNDEFINED_ENTITY_TYPE")
            console.debug("WARNING: EntityBase: you did not set an entityType for the entity", entity, " with entityId", entityId, " - to be able to distinguish your entities set the entityType!")
        if (__managerReachable())
            entityManager.addEntityIfNotRegistered(entity)
        entityCreated()
    }

    Component.onDestruction: {
        console.debug("EntityBase: onDestruction(), emit entityDestroyed signal for entityId", entityId)
        entityDestroyed()
        if (!__entityManagerDestroyed && typeof entityManager !== "undefined" && entityManager)
            entityManager.removeEntityIfDefinedInQmlFiles(entityId, entity)
    }
}
