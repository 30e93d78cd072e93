import QtQuick 2.15
import Lumo 1.0
import Box2D 1.0

// An invisible region above or below the screen (variationType "topRegion" or "bottomRegion"),
// moved with the screen by its position. Touching the chicken ends the game; the top region also
// pools every roost, grain and window that has scrolled out of the screen.
EntityBase {
    id: region

    entityType: "borderRegion"
    preventFromRemovalFromEntityManager: true

    signal playerCollision

    BoxCollider {
        id: collider
        width: region.width
        height: region.height
        bodyType: Body.Dynamic
        collisionTestingOnlyMode: true
        fixture.onBeginContact: function(other, contactNormal) {
            var entity = other.parent.parent.owningEntity
            if (!entity)
                return
            if (entity.entityType === "player") {
                console.debug("FeatherFall: the chicken touched the " + region.variationType)
                region.playerCollision()
            } else if (region.variationType === "topRegion" && entity.entityId !== "playerInitialBlock") {
                entity.removeEntity()
            }
        }
    }
}
