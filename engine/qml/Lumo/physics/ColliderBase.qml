import QtQuick
import Lumo 1.0

// Puts one body into an entity and ties it to the entity: the body follows the entity (its target)
// and, unless collisionTestingOnlyMode is set, the simulation moves the entity. Derived colliders add
// the fixture. The body is active only while this collider's active and the entity's collidersActive
// are both true (a pooled, invisible entity takes no part in the simulation). Sizes in pixels;
// linearVelocity in pixels per second; angularVelocity in radians per second, Box2D sense.
ComponentBase {
    id: colliderBase

    property alias body: body
    property alias fixtures: body.fixtures
    property bool active: owningEntity && owningEntity.collidersActive !== undefined ? owningEntity.collidersActive : true
    property alias collisionTestingOnlyMode: body.collisionTestingOnlyMode
    property alias linearDamping: body.linearDamping
    property alias angularDamping: body.angularDamping
    property alias linearVelocity: body.linearVelocity
    property alias angularVelocity: body.angularVelocity
    property alias fixedRotation: body.fixedRotation
    property alias bullet: body.bullet
    // True while the body is awake: it mirrors the body's isAwake, despite its name.
    property alias sleeping: body.isAwake
    property alias bodyType: body.bodyType
    property alias sleepingAllowed: body.sleepingAllowed
    property alias force: body.force
    property alias torque: body.torque
    property alias gravityScale: body.gravityScale
    // "box", "circle" or "polygon"; read by the level-editing components.
    property string colliderType

    width: owningEntity ? owningEntity.width : 0
    height: owningEntity ? owningEntity.height : 0

    // impulseVector and worldPoint in pixels, world frame.
    function applyLinearImpulse(impulseVector, worldPoint) {
        body.applyLinearImpulse(impulseVector, worldPoint)
    }

    Body {
        id: body
        target: colliderBase.owningEntity
        active: (colliderBase.owningEntity && colliderBase.owningEntity.collidersActive !== undefined
                 ? colliderBase.owningEntity.collidersActive : true) && colliderBase.active
        width: colliderBase.width
        height: colliderBase.height
        rotation: colliderBase.rotation
        sleepingAllowed: !colliderBase.collisionTestingOnlyMode
    }
}
