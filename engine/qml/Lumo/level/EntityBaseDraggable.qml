import QtQuick
import Lumo 1.0

// An entity that a player or author drags onto the level's raster. While it is dragged, a test
// collider of the entity's shape sits where the entity would land (the nearest raster point) and
// counts what it touches; the drop is refused (the entity goes back to where the drag started) when
// that place is taken or outside the level, and a red rectangle shows it while dragging.
//
// The entity is drawn around its origin: its x and y are its centre, so its collider and its visuals
// sit at (-width / 2, -height / 2). Lengths in scene pixels.
EntityBase {
    id: draggable

    property bool inLevelEditingMode: typeof scene !== "undefined" && scene ? scene.state === "levelEditing" : true
    property real levelWidth: __containerSize("width")
    property real levelHeight: __containerSize("height")
    // Offset of the entity from the finger while dragged, so that a finger does not hide it.
    property variant dragOffset: Qt.point(0, -70)
    // Apply the offset only once the drag has really started (not at the press).
    property bool delayDragOffset: false
    property alias selectionMouseArea: selectionMouseArea
    // The entity's collider (BoxCollider, CircleCollider or PolygonCollider) whose shape is tested.
    property variant colliderComponent
    property bool showRectangleWhenBuildingNotAllowed: true
    property alias notAllowedRectangle: notAllowedRectangle
    property bool clickingAllowed: inLevelEditingMode
    property bool draggingAllowed: inLevelEditingMode
    property int colliderCategoriesWhileDragged: Box.All
    property int colliderCollidesWithWhileDragged: Box.All
    property real gridSize: typeof scene !== "undefined" && scene && scene.gridSize !== undefined ? scene.gridSize : 1
    property int colliderSize: gridSize
    readonly property bool allowedToBuild: !__outOfBoundsX && !__outOfBoundsY && !__collidingWithOtherTowers
    property alias entitySelection: entitySelection
    property alias opacityChangeItemWhileSelected: entitySelection.opacityChangeItem
    // "", "entityDragged" or "entitySelected".
    property string entityState: ""
    // Where the entity would land; its x and y are in the entity's parent's coordinates.
    property alias snappedPose: snappedPose
    // The loaded test collider, or null without a colliderComponent of a known colliderType.
    readonly property alias testCollider: testColliderLoader.item

    property bool __entityPositionChanged: false
    property point __initialEntityPosition
    property bool __initialColliderTestingOnlyMode: false
    property int __collidingObstacles: 0
    property bool __outOfBoundsX: false
    property bool __outOfBoundsY: false
    property bool __collidingWithOtherTowers: false
    property real __zBeforeDrag: 0

    signal entityPressed()
    signal entityReleased()
    signal entityClicked()
    signal entityPressAndHold()
    signal beginContactWhileDragged(variant other)
    signal endContactWhileDragged(variant other)

    onEntityClicked: entityState = "entitySelected"

    function __containerSize(dimension) {
        var container = typeof entityManager !== "undefined" && entityManager ? entityManager.entityContainer : null
        var size = container ? container[dimension] : undefined
        return size ? size : 10000
    }

    // Starts a drag at point (in the entity's parent's coordinates).
    function __pressAt(point) {
        if (!draggingAllowed) {
            console.debug("EntityBaseDraggable: selectionMouseArea was pressed, but dragging is not allowed")
            return
        }
        __entityPositionChanged = false
        __collidingObstacles = 0
        __collidingWithOtherTowers = false
        __initialEntityPosition = Qt.point(x, y)
        snappedPose.x = x
        snappedPose.y = y
        // The dragged entity is drawn above the ones it passes over.
        __zBeforeDrag = z
        z = __zBeforeDrag + 1000
        entityState = "entityDragged"
        x = point.x + dragOffset.x
        y = point.y + dragOffset.y
        if (colliderComponent) {
            __initialColliderTestingOnlyMode = colliderComponent.collisionTestingOnlyMode
            colliderComponent.collisionTestingOnlyMode = true
            if (testCollider)
                testCollider.owningEntity = snappedPose
        }
        entityPressed()
    }

    function __release() {
        if (!draggingAllowed) {
            console.debug("EntityBaseDraggable: selectionMouseArea was released, but dragging is not allowed")
            return
        }
        entityState = ""
        z = __zBeforeDrag
        if (allowedToBuild && __entityPositionChanged) {
            x = snappedPose.x
            y = snappedPose.y
        } else {
            x = __initialEntityPosition.x
            y = __initialEntityPosition.y
        }
        if (colliderComponent) {
            if (testCollider)
                testCollider.owningEntity = draggable
            colliderComponent.collisionTestingOnlyMode = __initialColliderTestingOnlyMode
        }
        entityReleased()
    }

    function __click() {
        if (!clickingAllowed) {
            console.debug("EntityBaseDraggable: selectionMouseArea was clicked, but clicking is not allowed")
            return
        }
        entityClicked()
    }

    // The nearest raster coordinate of value (halves go up) and whether its raster index lies
    // outside the level of the given length.
    function __snap(value, levelLength) {
        var d = value / gridSize
        var index = Math.round(d)
        var snapped = index > Math.floor(d) ? gridSize * (Math.floor(d) + 1) : gridSize * Math.floor(d)
        var half = colliderSize / (2 * gridSize)
        return {"value": snapped, "outOfBounds": index < half || index > levelLength / gridSize - half}
    }

    onXChanged: {
        if (entityState !== "entityDragged")
            return
        var s = __snap(x, levelWidth)
        __outOfBoundsX = s.outOfBounds
        snappedPose.x = s.value
    }
    onYChanged: {
        if (entityState !== "entityDragged")
            return
        var s = __snap(y, levelHeight)
        __outOfBoundsY = s.outOfBounds
        snappedPose.y = s.value
    }

    MouseArea {
        id: selectionMouseArea
        x: -width / 2
        y: -height / 2
        width: draggable.width
        height: draggable.height
        drag.target: draggable.draggingAllowed ? draggable : null
        drag.smoothed: false
        drag.minimumX: 0
        drag.maximumX: draggable.levelWidth
        drag.minimumY: 0
        drag.maximumY: draggable.levelHeight
        onPressed: function (mouse) {
            if (!draggable.delayDragOffset)
                draggable.__pressAt(mapToItem(draggable.parent, mouse.x, mouse.y))
        }
        onReleased: draggable.__release()
        onClicked: draggable.__click()
        onPressAndHold: draggable.entityPressAndHold()
        onPositionChanged: function (mouse) {
            draggable.__entityPositionChanged = true
            if (!draggable.delayDragOffset || !drag.active || draggable.entityState !== "entityDragged")
                return
            draggable.x += draggable.dragOffset.x
            draggable.y += draggable.dragOffset.y
        }
        drag.onActiveChanged: {
            if (drag.active && draggable.delayDragOffset && draggable.entityState !== "entityDragged") {
                var at = mapToItem(draggable.parent, mouseX, mouseY)
                draggable.__pressAt(at)
            }
        }
    }

    Rectangle {
        id: notAllowedRectangle
        color: "red"
        opacity: 0.5
        z: 5
        width: draggable.colliderComponent ? draggable.colliderComponent.width : draggable.colliderSize
        height: draggable.colliderComponent ? draggable.colliderComponent.height : draggable.colliderSize
        x: -width / 2
        y: -height / 2
        visible: draggable.entityState === "entityDragged" && !draggable.allowedToBuild
                 && draggable.showRectangleWhenBuildingNotAllowed
    }

    EntitySelection {
        id: entitySelection
        opacityChangeItem: draggable
        state: draggable.entityState === "entitySelected" ? "selected" : ""
    }

    // Stands where the entity would land; owns the test collider while the entity is dragged.
    Item {
        id: snappedPose
        parent: draggable.parent
        width: draggable.width
        height: draggable.height
        rotation: draggable.rotation
        property bool collidersActive: true
    }

    Loader {
        id: testColliderLoader
        z: 4
        sourceComponent: {
            var type = draggable.colliderComponent ? draggable.colliderComponent.colliderType : ""
            if (type === "box")
                return testBox
            if (type === "circle")
                return testCircle
            if (type === "polygon")
                return testPolygon
            return null
        }
    }

    Component {
        id: testBox
        BoxCollider {
            owningEntity: draggable
            bodyType: Body.Dynamic
            collisionTestingOnlyMode: true
            active: true
            categories: draggable.colliderCategoriesWhileDragged
            collidesWith: draggable.colliderCollidesWithWhileDragged
            x: draggable.colliderComponent.x + 1
            y: draggable.colliderComponent.y + 1
            width: draggable.colliderComponent.width - 2
            height: draggable.colliderComponent.height - 2
        }
    }
    Component {
        id: testCircle
        CircleCollider {
            owningEntity: draggable
            bodyType: Body.Dynamic
            collisionTestingOnlyMode: true
            active: true
            categories: draggable.colliderCategoriesWhileDragged
            collidesWith: draggable.colliderCollidesWithWhileDragged
            // One pixel smaller all round, around the same centre.
            radius: draggable.colliderComponent.radius - 1
            x: draggable.colliderComponent.x + 1
            y: draggable.colliderComponent.y + 1
        }
    }
    Component {
        id: testPolygon
        PolygonCollider {
            owningEntity: draggable
            bodyType: Body.Dynamic
            collisionTestingOnlyMode: true
            active: true
            categories: draggable.colliderCategoriesWhileDragged
            collidesWith: draggable.colliderCollidesWithWhileDragged
            vertices: draggable.colliderComponent.vertices
            x: draggable.colliderComponent.x
            y: draggable.colliderComponent.y
        }
    }

    Connections {
        target: draggable.testCollider ? draggable.testCollider.fixture : null
        function onBeginContact(other) {
            if (draggable.entityState !== "entityDragged" || draggable.__isOwnFixture(other))
                return
            draggable.__collidingObstacles += 1
            draggable.__collidingWithOtherTowers = true
            draggable.beginContactWhileDragged(other)
        }
        function onEndContact(other) {
            if (draggable.entityState !== "entityDragged" || draggable.__isOwnFixture(other))
                return
            // A contact that began before the drag ends without having been counted.
            draggable.__collidingObstacles = Math.max(0, draggable.__collidingObstacles - 1)
            if (draggable.__collidingObstacles <= 0)
                draggable.__collidingWithOtherTowers = false
            draggable.endContactWhileDragged(other)
        }
    }

    // The entity's own colliders touch its test collider while it is dragged; they are no obstacle.
    function __isOwnFixture(fixture) {
        var collider = fixture && fixture.parent ? fixture.parent.parent : null
        return collider && collider.owningEntity === draggable
    }
}
