import QtQml
import "../scripts/EntityManager.js" as EM

// Owns the game's entities: creates them from a Component or a document URL, names them with unique
// entityIds, finds them by id or type, pools removed ones for reuse and serialises the live ones.
// Declare exactly one, in the game's root document, with the id "entityManager"; entities call it
// by that id. Every function below forwards to this instance's own copy of EntityManager.js.
QtObject {
    id: manager

    // Parent item of every entity the manager creates; must be an item that has a parent itself.
    property variant entityContainer
    // Entities are pooled on removal only when this and the entity's own poolingEnabled are true.
    property bool poolingEnabled: false
    // Components and URL strings pre-created once at initialisation, so their types can be created
    // by name later. The components must outlive the manager.
    property variant dynamicCreationEntityList

    property bool __initialized: false
    property bool __componentCompleted: false

    signal entityManagerDestroyed

    function createEntityFromUrl(entityUrl) { return EM.createEntityFromUrl(entityUrl) }
    function createEntityFromUrlWithProperties(entityUrl, properties) { return EM.createEntityFromUrlWithProperties(entityUrl, properties) }
    function createEntityFromComponent(component) { return EM.createEntityFromComponent(component) }
    function createEntityFromComponentWithProperties(component, properties) { return EM.createEntityFromComponentWithProperties(component, properties) }
    function createEntityFromEntityTypeAndVariationType(properties) { return EM.createEntityFromEntityTypeAndVariationType(properties) }
    function createPooledEntitiesFromUrl(url, amount) { EM.createPooledEntitiesFromUrl(url, amount) }
    function createPooledEntitiesFromComponent(component, amount) { EM.createPooledEntitiesFromComponent(component, amount) }
    function addEntityIfNotRegistered(entity) { EM.addEntityIfNotRegistered(entity) }
    function removeEntityIfDefinedInQmlFiles(entityId, entity) { EM.removeEntityIfDefinedInQmlFiles(entityId, entity) }
    function hasEntityType(entityType) { return EM.entityTypeAndVariationTypeToComponentMap[entityType] !== undefined }
    function getEntityById(entityId) { return EM.getEntityById(entityId) }
    function getLastAddedEntity() { return EM.getLastAddedEntity() }
    function getEntityArrayByType(entityType) { return EM.getEntityArrayByType(entityType) }
    function getPooledEntityArrayByType(entityType) { return EM.getPooledEntityArrayByType(entityType) }
    function removeEntityById(entityId) { EM.removeEntityById(entityId) }
    function removeLastAddedEntity() { EM.removeLastAddedEntity() }
    function removeEntitiesByFilter(toRemoveEntityTypes) { EM.removeEntitiesByFilter(toRemoveEntityTypes) }
    function removeAllEntities() { EM.removeAllEntities() }
    function removeAllPooledEntities() { EM.removeAllPooledEntities() }
    function storeEntitiesAsJson(toStoreEntityTypes) { return EM.storeEntitiesAsJson(toStoreEntityTypes) }
    function storeEntitiesAsJsonWithProperties(toStoreEntityTypes, toStorePropertiesForAllEntities) { return EM.storeEntitiesAsJsonWithProperties(toStoreEntityTypes, toStorePropertiesForAllEntities) }
    // For saving a level a part at a time: every registered entity now, and the stored record of one
    // of them (undefined when it is not stored), as storeEntitiesAsJson makes them.
    function allEntities() { return EM.entities.slice() }
    function storedEntityRecord(entity, toStoreEntityTypes) { return EM.storedEntityRecord(entity, toStoreEntityTypes, []) }

    onEntityContainerChanged: EM.entityContainerChanged()
    onPoolingEnabledChanged: EM.poolingEnabledChanged()

    Component.onCompleted: EM.componentCompleted()
    Component.onDestruction: {
        console.debug("EntityManager: onDestruction: removing all dynamically created entities now...")
        entityManagerDestroyed()
    }
}
