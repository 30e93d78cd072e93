/*
 * Holds an optional pixel offset and falls back on the centre of mass, or the definition's anchor,
 * while none was written.
 */
#include "Box2DJointAnchor.h"

#include "Box2DUnits.h"

#include <box2d/b2_body.h>

bool Box2DJointAnchor::set(const QPointF& pixels) {
    // Without the m_set test a first offset of (0, 0) would equal the default and not count as
    // written.
    if (m_set && m_offset == pixels)
        return false;
    m_offset = pixels;
    m_set = true;
    return true;
}

QPointF Box2DJointAnchor::read(const b2Vec2& definitionAnchor) const {
    return m_set ? m_offset : Box2DUnits::toPixels(definitionAnchor);
}

b2Vec2 Box2DJointAnchor::worldPoint(const b2Body* body) const {
    const b2Vec2 centre = body->GetWorldCenter();
    return m_set ? centre + Box2DUnits::toMeters(m_offset) : centre;
}
