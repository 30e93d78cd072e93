#pragma once

#include <QPointF>
#include <box2d/b2_math.h>

class b2Body;

// Where a joint holds one of its bodies, as QML writes it: a pixel offset (y down) from the body's
// centre of mass, or nothing, when the joint takes the centre itself. Kept by value in the joint; read
// when the Box2D joint is created. worldPoint() takes the offset in the world's axes, whatever the
// body's angle; the rope joint adds it in the body's own axes instead (Box2DRopeJoint).
class Box2DJointAnchor {
public:
    // Takes the offset; false when this offset was already written (nothing to notify).
    bool set(const QPointF& pixels);
    bool isSet() const { return m_set; }
    QPointF offset() const { return m_offset; }
    // The offset written, else the definition's local anchor (meters) in pixels.
    QPointF read(const b2Vec2& definitionAnchor) const;
    // Box2D's world point (meters): the body's centre of mass plus the offset, or the centre alone.
    b2Vec2 worldPoint(const b2Body* body) const;

private:
    QPointF m_offset;
    bool m_set = false;
};
