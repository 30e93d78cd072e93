// State and logic of one EntityManager. This file is imported without ".pragma library", so every
// EntityManager instance gets its own copy of the variables below. It reaches its manager through the
// id "manager" of EntityManager.qml (entityContainer, poolingEnabled, dynamicCreationEntityList).

// The maps have no prototype, so any text (also "constructor" or "toString") works as a key.

// Registered (active) entities in registration order; its length numbers generated ids.
var entities = []
// entityId -> entity for every registered entity. Keys are deleted, never set to null.
var entitiesMap = Object.create(null)
// entityType -> array of pooled entities, oldest first.
var pooledEntities = Object.create(null)
// [{component, entityType}]: the entity type first produced by each component (compared with ==).
var componentToEntityTypeArray = []
// [{component, variationType}]: the non-empty variation type first produced by each component.
var componentToVariationTypeArray = []
// entityType -> {entityTypeComponent: c} or {variationTypeComponents: {variationType: c}}.
var entityTypeAndVariationTypeToComponentMap = Object.create(null)
// component url text -> entityType, for components whose entities are pooled.
var urlToEntityTypeMap = Object.create(null)

var idSeparator = "_"

function containerIsValid() {
    var container = manager.entityContainer
    return !!container && !!container["parent"]
}

function poolingOn(entity) {
    return manager.poolingEnabled && !!entity.poolingEnabled
}

function isEntity(object) {
    return !!object && typeof object.isOfType === "function"
}

function toJson(value) {
    try {
        return JSON.stringify(value)
    } catch (e) {
        return String(value)
    }
}

// Appends the separator to id until no registered entity holds it.
function uniqueEntityId(id) {
    while (entitiesMap[id] !== undefined) {
        console.debug("WARNING: EntityManager: an entity wants to be created which id is already assigned to another entity - following entityId:", id)
        id += idSeparator
    }
    return id
}

function generatedEntityId(entityType, variationType) {
    var id = entityType
    if (variationType)
        id += idSeparator + variationType
    id += idSeparator + entities.length
    return uniqueEntityId(id)
}

function register(entity, entityId) {
    entity.entityId = entityId
    entitiesMap[entityId] = entity
    entities.push(entity)
}

// ---- initialisation ----

function initialize() {
    var list = manager.dynamicCreationEntityList
    if (!list || !list.length)
        return
    for (var i = 0; i < list.length; ++i) {
        var entry = list[i]
        if (typeof entry === "string") {
            createPooledEntitiesFromUrl(entry, 1)
        } else if (entry && typeof entry.createObject === "function") {
            createPooledEntitiesFromComponent(entry, 1)
        } else if (entry && typeof entry === "object" && /^[a-z][a-z0-9+.-]*:/i.test(String(entry))) {
            // a url value (Qt.resolvedUrl returns one)
            createPooledEntitiesFromUrl(String(entry), 1)
        } else {
            console.debug("ERROR: EntityManager: unknown type of dynamicCreationEntityList entry with index", i, ", type is:", typeof entry)
        }
    }
}

function componentCompleted() {
    manager.__componentCompleted = true
    if (!containerIsValid()) {
        console.debug("ERROR: EntityManager: no entityContainer specified in onCompleted, so no pre-creation from dynamicCreationEntityList is possible!")
        return
    }
    manager.__initialized = true
    initialize()
}

function entityContainerChanged() {
    if (!manager.__componentCompleted)
        return
    if (!containerIsValid()) {
        console.debug("ERROR: EntityManager: no entityContainer specified in onEntityContainerChanged, so no pre-creation from dynamicCreationEntityList is possible!")
        return
    }
    if (!manager.__initialized) {
        manager.__initialized = true
        initialize()
        return
    }
    console.debug("WARNING: EntityManager: changing the entityContainer is not advised, because once you remove the entityContainer the entities contained in there (also the pooled ones!) are removed because their parent is removed")
}

function poolingEnabledChanged() {
    if (!manager.__componentCompleted)
        return
    console.debug("EntityManager: poolingEnabled changed to:", manager.poolingEnabled)
    if (!manager.poolingEnabled)
        removeAllPooledEntities()
}

// ---- registration ----

function addEntityIfNotRegistered(entity) {
    if (!isEntity(entity))
        return
    if (entity.entityId && entitiesMap[entity.entityId] !== undefined)
        return
    var id = entity.entityId ? entity.entityId : generatedEntityId(entity.entityType, entity.variationType)
    register(entity, id)
}

function removeEntityIfDefinedInQmlFiles(entityId, entity) {
    if (entitiesMap[entityId] === entity) {
        var index = entities.indexOf(entity)
        if (index === -1) {
            console.debug("WARNING: EntityManager: static entity to remove could not be found with id:", entityId)
            return
        }
        entities.splice(index, 1)
        delete entitiesMap[entityId]
        return
    }
    dropFromPools(entity)
}

// An entity destroyed while pooled (by destroy() or with its parent) must not stay in its pool: a later
// pool search would hand out a dead object.
function dropFromPools(entity) {
    for (var type in pooledEntities) {
        var pool = pooledEntities[type]
        var index = pool.indexOf(entity)
        if (index !== -1) {
            pool.splice(index, 1)
            console.debug("EntityManager: a pooled entity was destroyed, removed it from the pool of entityType", type, "- entityId:", entity.entityId)
            return
        }
    }
}

// ---- lookup ----

function getEntityById(entityId) {
    return entitiesMap[entityId]
}

function getLastAddedEntity() {
    return entities.length ? entities[entities.length - 1] : undefined
}

// Whether the entity is of any of the names (of every name when names is falsy).
function isOfAnyType(entity, names) {
    if (!names)
        return true
    for (var n = 0; n < names.length; ++n) {
        if (entity.isOfType(names[n]))
            return true
    }
    return false
}

// Registered entities matching any of the names (every entity when names is falsy).
function filteredEntities(names) {
    var result = []
    for (var i = 0; i < entities.length; ++i) {
        var entity = entities[i]
        if (!entity) {
            console.debug("ERROR: entity from the entities array is not known, but is null!")
            continue
        }
        if (isOfAnyType(entity, names))
            result.push(entity)
    }
    return result
}

function getEntityArrayByType(entityType) {
    return filteredEntities([entityType])
}

function getPooledEntityArrayByType(entityType) {
    var pool = pooledEntities[entityType]
    return pool ? pool.slice() : []
}

// ---- pooling ----

// Index in pooledEntities[properties.entityType] of the oldest entity that fits, or -1.
function indexOfPooledEntityForProperties(properties) {
    if (!properties.entityType || !manager.poolingEnabled)
        return -1
    var pool = pooledEntities[properties.entityType]
    if (!pool)
        return -1
    var typeToTest = properties.variationType ? properties.variationType : properties.entityType
    for (var i = 0; i < pool.length; ++i) {
        if (!pool[i])
            continue
        if (pool[i].isOfType(typeToTest))
            return i
    }
    return -1
}

function reusePooledEntity(index, properties) {
    var pool = pooledEntities[properties.entityType]
    var entity = pool.splice(index, 1)[0]
    // Only the creation map changes a reused entity: restoring its other properties is the entity's
    // own business (its usedFromPool handler, with resetDefaultProperties for instance).
    var id = properties.entityId ? properties.entityId
                                 : generatedEntityId(properties.entityType, properties.variationType)
    register(entity, id)
    for (var key in properties) {
        if (key === "entityId")
            continue
        if (!(key in entity)) {
            console.debug("WARNING: EntityManager: the entity does not have the property", key, "- not set on entityId:", id)
            continue
        }
        if (entity[key] !== properties[key])
            entity[key] = properties[key]
    }
    entity.usedFromPool()
    entity.visible = true
    entity.entityCreated()
    return id
}

function createPooledEntities(create, amount) {
    var ids = []
    for (var i = 0; i < amount; ++i) {
        var id = create({"visible": false})
        if (id !== undefined)
            ids.push(id)
    }
    for (var n = 0; n < ids.length; ++n)
        removeEntityById(ids[n])
}

function createPooledEntitiesFromUrl(url, amount) {
    createPooledEntities(function (properties) {
        return createEntityFromUrlWithProperties(url, properties)
    }, amount)
}

function createPooledEntitiesFromComponent(component, amount) {
    createPooledEntities(function (properties) {
        return createEntityFromComponentWithProperties(component, properties)
    }, amount)
}

function removeAllPooledEntities() {
    var pools = pooledEntities
    pooledEntities = Object.create(null)
    for (var type in pools) {
        var pool = pools[type]
        for (var i = 0; i < pool.length; ++i) {
            if (pool[i])
                pool[i].destroy()
        }
    }
}

// ---- creation ----

function recordedValue(array, component, field) {
    for (var i = 0; i < array.length; ++i) {
        if (array[i].component == component)
            return array[i][field]
    }
    return undefined
}

function learnComponentTypes(component, entity, knewEntityType, knewVariationType) {
    var learnedEntityType = false
    var learnedVariationType = false
    if (!knewEntityType) {
        componentToEntityTypeArray.push({"component": component, "entityType": entity.entityType})
        learnedEntityType = true
    }
    if (!knewVariationType && entity.variationType) {
        componentToVariationTypeArray.push({"component": component, "variationType": entity.variationType})
        learnedVariationType = true
    }
    if (learnedVariationType) {
        var entry = entityTypeAndVariationTypeToComponentMap[entity.entityType]
        if (!entry) {
            entry = {}
            entityTypeAndVariationTypeToComponentMap[entity.entityType] = entry
        }
        if (!entry.variationTypeComponents)
            entry.variationTypeComponents = {}
        entry.variationTypeComponents[entity.variationType] = component
    } else if (learnedEntityType) {
        entityTypeAndVariationTypeToComponentMap[entity.entityType] = {"entityTypeComponent": component}
    }
}

function createEntityFromComponentWithProperties(component, properties) {
    if (!properties)
        properties = {}
    if (!containerIsValid()) {
        console.debug("ERROR: EntityManger: no valid enitityContainer defined, cannot create this entity! either the entityContainer is not a QML item and has no parent, or it was not set at all - entityContainer:", manager.entityContainer, ", to create component:", component, ", with properties:", toJson(properties))
        return undefined
    }
    if (properties.entityId)
        properties.entityId = uniqueEntityId(properties.entityId)

    var knewEntityType = false
    var knewVariationType = false
    if (!properties.entityType) {
        var recordedType = recordedValue(componentToEntityTypeArray, component, "entityType")
        if (recordedType !== undefined) {
            properties.entityType = recordedType
            knewEntityType = true
        }
    } else {
        knewEntityType = true
    }
    if (!properties.variationType) {
        var recordedVariation = recordedValue(componentToVariationTypeArray, component, "variationType")
        if (recordedVariation !== undefined) {
            properties.variationType = recordedVariation
            knewVariationType = true
        }
    } else {
        knewVariationType = true
    }

    var poolIndex = indexOfPooledEntityForProperties(properties)
    if (poolIndex !== -1)
        return reusePooledEntity(poolIndex, properties)

    if (!component || typeof component.createObject !== "function") {
        console.debug("ERROR: EntityManager: cannot create an entity, this is not a component:", component)
        return undefined
    }
    var entity = component.createObject(manager.entityContainer, properties)
    if (!entity) {
        console.debug("ERROR: EntityManager: creating the entity failed, component:", component, ", errorString:", component.errorString ? component.errorString() : "")
        return undefined
    }
    if (!isEntity(entity)) {
        console.debug("ERROR: EntityManager: the created object is not an EntityBase, destroying it again:", entity, ", component:", component)
        entity.destroy()
        return undefined
    }
    for (var key in properties) {
        if (!(key in entity))
            console.debug("WARNING: EntityManager: the entity does not have the property", key, "- not set on entityId:", entity.entityId)
    }
    learnComponentTypes(component, entity, knewEntityType, knewVariationType)
    if (poolingOn(entity))
        urlToEntityTypeMap[String(component.url)] = entity.entityType
    if (typeof rootGameWindow !== "undefined" && rootGameWindow)
        rootGameWindow.loadItemWithCocos(entity)
    else
        console.debug("WARNING: no rootGameWindow found in EntityManager.js - createEntityFromComponentWithProperties()")
    return entity.entityId
}

function createEntityFromComponent(component) {
    return createEntityFromComponentWithProperties(component, {})
}

function createEntityFromUrlWithProperties(entityUrl, properties) {
    if (!properties)
        properties = {}
    var urlText = String(entityUrl)
    var pooledType = urlToEntityTypeMap[urlText]
    if (pooledType !== undefined && !properties.entityType)
        properties.entityType = pooledType
    if (indexOfPooledEntityForProperties(properties) !== -1)
        return createEntityFromComponentWithProperties({"url": urlText}, properties)
    var component = Qt.createComponent(urlText)
    if (component.status !== Component.Ready) {
        console.debug("ERROR: failed to create sprite from url:", urlText, ", component.status:", component.status, ", errorString:", component.errorString().trim())
        return undefined
    }
    return createEntityFromComponentWithProperties(component, properties)
}

function createEntityFromUrl(entityUrl) {
    return createEntityFromUrlWithProperties(entityUrl, {})
}

function createEntityFromEntityTypeAndVariationType(properties) {
    if (!properties || !properties.entityType) {
        console.debug("ERROR: EntityManager: no entityType value is contained in the properties of createEntityWithProperties() - you need to define an entityType so it is known which entity should be created")
        return undefined
    }
    var entry = entityTypeAndVariationTypeToComponentMap[properties.entityType]
    if (!entry) {
        console.debug("ERROR: EntityManager: no entry found for entityType", properties.entityType, ", even though a variationType was given - not created this entity before by adding it to EntityManager::dynamicCreationEntityList?")
        return undefined
    }
    var component
    if (properties.variationType) {
        if (entry.variationTypeComponents) {
            component = entry.variationTypeComponents[properties.variationType]
            if (!component) {
                for (var variation in entry.variationTypeComponents) {
                    component = entry.variationTypeComponents[variation]
                    break
                }
            }
        } else {
            component = entry.entityTypeComponent
        }
    } else {
        component = entry.entityTypeComponent
    }
    if (!component) {
        if (properties.variationType)
            console.debug("ERROR: an entity of type", properties.entityType, "and variationType", properties.variationType, "wants to be created, but it has never been created with createEntityFromUrl() or createEntityFromComponent() before! make sure to call one of these functions before!")
        else
            console.debug("ERROR: an entity of type", properties.entityType, "wants to be created, but it has never been created with createEntityFromUrl() or createEntityFromComponent() before! make sure to call one of these functions before!")
        return undefined
    }
    return createEntityFromComponentWithProperties(component, properties)
}

// ---- removal ----

function removeEntityById(entityId) {
    var entity = entitiesMap[entityId]
    var index = entity !== undefined ? entities.indexOf(entity) : -1
    if (index === -1) {
        console.debug("WARNING: EntityManager: entity to remove could not be found with id:", entityId)
        return
    }
    if (entity.preventFromRemovalFromEntityManager) {
        console.debug("EntityManager: preventFromRemovalFromEntityManager is set to true for this entity, so it wont be removed:", entity)
        return
    }
    entities.splice(index, 1)
    delete entitiesMap[entityId]
    if (poolingOn(entity)) {
        entity.entityDestroyed()
        entity.visible = false
        entity.movedToPool()
        if (!pooledEntities[entity.entityType])
            pooledEntities[entity.entityType] = []
        pooledEntities[entity.entityType].push(entity)
    } else {
        entity.destroy()
    }
}

function removeLastAddedEntity() {
    var entity = getLastAddedEntity()
    if (entity === undefined) {
        console.debug("WARNING: EntityManager: entity to remove could not be found with id:", undefined)
        return
    }
    removeEntityById(entity.entityId)
}

// Protected entities (preventFromRemovalFromEntityManager) stay; removeEntityById says so for each.
function removeEntitiesByFilter(toRemoveEntityTypes) {
    var candidates = filteredEntities(toRemoveEntityTypes)
    var ids = []
    for (var i = 0; i < candidates.length; ++i)
        ids.push(candidates[i].entityId)
    for (var n = 0; n < ids.length; ++n)
        removeEntityById(ids[n])
}

function removeAllEntities() {
    removeEntitiesByFilter(undefined)
}

// ---- serialisation ----

// The stored record of one entity ({entityId, entityType, variationType, x, y, rotation} and its
// toStoreProperties and the extra properties it has), or undefined when it is not stored: hidden
// (pooled) or protected entities, and entities of none of the types (every type when types is falsy).
function storedEntityRecord(entity, toStoreEntityTypes, toStorePropertiesForAllEntities) {
    if (!entity || !entity.visible || entity.preventFromRemovalFromEntityManager || !isOfAnyType(entity, toStoreEntityTypes))
        return undefined
    var record = {
        "entityId": entity.entityId,
        "entityType": entity.entityType,
        "variationType": entity.variationType,
        "x": entity.x,
        "y": entity.y,
        "rotation": entity.rotation
    }
    var own = entity.toStoreProperties ? entity.toStoreProperties : []
    for (var p = 0; p < own.length; ++p) {
        if (!(own[p] in entity))
            console.debug("WARNING: EntityManager: the entity does not have the property defined in toStoreProperties:", own[p])
        record[own[p]] = entity[own[p]]
    }
    // Falsy values (0, false, "") are real values and are stored too; only missing properties are not.
    var extra = toStorePropertiesForAllEntities ? toStorePropertiesForAllEntities : []
    for (var e = 0; e < extra.length; ++e) {
        if (entity[extra[e]] !== undefined)
            record[extra[e]] = entity[extra[e]]
    }
    return record
}

function storeEntitiesAsJsonWithProperties(toStoreEntityTypes, toStorePropertiesForAllEntities) {
    var stored = {}
    var candidates = filteredEntities(toStoreEntityTypes)
    for (var i = 0; i < candidates.length; ++i) {
        var record = storedEntityRecord(candidates[i], undefined, toStorePropertiesForAllEntities)
        if (record !== undefined)
            stored[record.entityId] = record
    }
    return stored
}

function storeEntitiesAsJson(toStoreEntityTypes) {
    return storeEntitiesAsJsonWithProperties(toStoreEntityTypes, [])
}
