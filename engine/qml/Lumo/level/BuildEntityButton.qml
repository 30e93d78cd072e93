import QtQuick
import Lumo 1.0

// A toolbar button from which new entities are dragged into the level. The button keeps one hidden
// preview entity of toCreateEntityType (an EntityBaseDraggable) at its centre; a press shows it, the
// drag moves it over the level with the live check of free space and level bounds, and a release on
// an allowed place builds a new entity there (entityWasBuilt). A refused drop builds nothing.
Item {
    id: button

    // The entity document to build; its root is an EntityBaseDraggable.
    property url toCreateEntityType
    // Properties of every built entity (and of the preview).
    property variant creationProperties
    // Added to the properties when not empty.
    property string variationType
    // The drag preview entity.
    property variant createdEntity
    property variant itemForCreatedEntityPositioning: typeof entityManager !== "undefined" && entityManager
                                                      ? entityManager.entityContainer : null

    signal pressed()
    signal released()
    signal clicked()
    signal entityPressed()
    signal entityReleased()
    signal entityWasBuilt(string builtEntityId)

    // The creation map of a new entity at position (container coordinates).
    function __creationProperties(position) {
        var properties = {}
        if (creationProperties) {
            for (var key in creationProperties)
                properties[key] = creationProperties[key]
        }
        if (variationType !== "")
            properties.variationType = variationType
        properties.x = position.x
        properties.y = position.y
        return properties
    }

    // The button's centre in the container's coordinates.
    function __centre() {
        var container = itemForCreatedEntityPositioning
        return container ? mapToItem(container, width / 2, height / 2) : Qt.point(width / 2, height / 2)
    }

    function __containerSize(dimension) {
        var container = itemForCreatedEntityPositioning
        var size = container ? container[dimension] : undefined
        return size ? size : 10000
    }

    function __backToCentre() {
        if (!createdEntity)
            return
        var centre = __centre()
        createdEntity.x = centre.x
        createdEntity.y = centre.y
    }

    function __createPreview() {
        if (!itemForCreatedEntityPositioning) {
            console.debug("ERROR: BuildEntityButton: no entityContainer set for EntityManager - you need to set it for creating an entity with the BuildEntityButton")
            return
        }
        if (!creationProperties)
            console.debug("DragEntity: no creationProperties were defined")
        var properties = __creationProperties(__centre())
        properties.collidersActive = false
        properties.visible = false
        properties.preventFromRemovalFromEntityManager = true
        var id = entityManager.createEntityFromUrlWithProperties(toCreateEntityType, properties)
        var entity = id !== undefined ? entityManager.getEntityById(id) : undefined
        if (!entity)
            return
        entity.selectionMouseArea.width = Qt.binding(function () { return button.width })
        entity.selectionMouseArea.height = Qt.binding(function () { return button.height })
        entity.clickingAllowed = false
        entity.draggingAllowed = Qt.binding(function () { return button.visible })
        createdEntity = entity
    }

    function __previewReleased() {
        var preview = createdEntity
        preview.visible = false
        if (!preview.__entityPositionChanged)
            return
        if (preview.allowedToBuild) {
            var builtId = entityManager.createEntityFromUrlWithProperties(
                        toCreateEntityType, __creationProperties(Qt.point(preview.x, preview.y)))
            if (builtId !== undefined)
                entityWasBuilt(builtId)
        }
        __backToCentre()
        entityReleased()
    }

    MouseArea {
        id: buttonMouseArea
        anchors.fill: parent
        drag.target: button.createdEntity ? button.createdEntity : null
        drag.smoothed: false
        drag.minimumX: 0
        drag.maximumX: button.__containerSize("width")
        drag.minimumY: 0
        drag.maximumY: button.__containerSize("height")
        onPressed: function (mouse) {
            if (button.createdEntity) {
                button.__backToCentre()
                var container = button.itemForCreatedEntityPositioning
                button.createdEntity.__pressAt(mapToItem(container, mouse.x, mouse.y))
            }
            button.pressed()
        }
        onReleased: {
            if (button.createdEntity)
                button.createdEntity.__release()
            button.released()
        }
        onClicked: {
            if (button.createdEntity)
                button.createdEntity.__click()
            button.clicked()
        }
        onPositionChanged: {
            if (button.createdEntity)
                button.createdEntity.__entityPositionChanged = true
        }
        // The mouse grab was taken away: nothing is built.
        onCanceled: {
            if (!button.createdEntity)
                return
            button.createdEntity.visible = false
            button.__backToCentre()
        }
    }

    // The preview follows the button when the button moves on screen.
    ScenePositionObserver {
        onScenePositionChanged: {
            if (button.createdEntity && button.createdEntity.entityState !== "entityDragged")
                button.__backToCentre()
        }
    }

    Connections {
        target: button.createdEntity ? button.createdEntity : null
        function onEntityPressed() {
            button.createdEntity.visible = true
            button.entityPressed()
        }
        function onEntityReleased() { button.__previewReleased() }
        // A preview destroyed by other means is forgotten.
        function onEntityDestroyed() { button.createdEntity = undefined }
    }

    Component.onCompleted: __createPreview()
    Component.onDestruction: {
        var preview = createdEntity
        if (!preview || typeof entityManager === "undefined" || !entityManager)
            return
        createdEntity = undefined
        preview.preventFromRemovalFromEntityManager = false
        entityManager.removeEntityById(preview.entityId)
    }
}
