/*
 * Models a rope as a distance joint that has a maximum length but no spring. createJoint()
 * rebuilds the definition from the two bodies, the anchors and m_maxLength; of these, only the
 * maximum length can change on a live joint.
 */
#include "Box2DRopeJoint.h"

#include "Box2DUnits.h"

#include <QtDebug>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

Box2DRopeJoint::Box2DRopeJoint(QObject* parent) : Box2DJoint(parent) {
    // Placeholders in metres that the anchor getters pass to read(); createJoint() overwrites
    // both.
    m_def.localAnchorA.Set(-1.0f, 0.0f);
    m_def.localAnchorB.Set(1.0f, 0.0f);
}

b2DistanceJoint* Box2DRopeJoint::joint() const {
    return static_cast<b2DistanceJoint*>(box2DJoint());
}

b2Joint* Box2DRopeJoint::createJoint(b2World* world, b2Body* a, b2Body* b) {
    m_def.bodyA = a;
    m_def.bodyB = b;
    // Starts at the centre of mass in body coordinates; an offset of (32, 32) pixels then adds (1,
    // -1) metres.
    m_def.localAnchorA = a->GetLocalCenter();
    if (m_anchorA.isSet())
        m_def.localAnchorA += Box2DUnits::toMeters(m_anchorA.offset());
    m_def.localAnchorB = b->GetLocalCenter();
    if (m_anchorB.isSet())
        m_def.localAnchorB += Box2DUnits::toMeters(m_anchorB.offset());
    m_def.collideConnected = collideConnected();
    m_def.minLength = 0;
    m_def.maxLength = m_maxLength;
    const float distance =
        b2Distance(a->GetWorldPoint(m_def.localAnchorA), b->GetWorldPoint(m_def.localAnchorB));
    // Keeps the rest length within the rope and above zero: with a maximum of 3 m, bodies 5 m
    // apart get 3 and bodies 1 m apart get 1. The inner b2Max keeps the bounds in order when the
    // maximum is 0.
    m_def.length = b2Clamp(distance, b2_linearSlop, b2Max(m_maxLength, b2_linearSlop));
    // With zero stiffness no spring pulls towards length, which leaves the limits to act alone.
    m_def.stiffness = 0;
    m_def.damping = 0;
    return world->CreateJoint(&m_def);
}

float Box2DRopeJoint::maxLength() const {
    return float(Box2DUnits::toPixels(m_maxLength));
}

void Box2DRopeJoint::setMaxLength(float pixels) {
    const float meters = Box2DUnits::toMeters(double(pixels));
    if (m_maxLength == meters)
        return;
    m_maxLength = meters;
    if (joint()) {
        qWarning(
            "WARNING: Box2DRopeJoint: changing maxLength during the simulation is not supported, because "
            "otherwise the joint would react spongy");
        joint()->SetMaxLength(meters);
        // Sleeping bodies are not simulated, so they must wake to follow the new limit.
        wakeBodies();
    }
    emit maxLengthChanged();
}

QPointF Box2DRopeJoint::localAnchorA() const {
    return m_anchorA.read(m_def.localAnchorA);
}

void Box2DRopeJoint::setLocalAnchorA(const QPointF& pixels) {
    if (m_anchorA.set(pixels))
        emit localAnchorAChanged();
}

QPointF Box2DRopeJoint::localAnchorB() const {
    return m_anchorB.read(m_def.localAnchorB);
}

void Box2DRopeJoint::setLocalAnchorB(const QPointF& pixels) {
    if (m_anchorB.set(pixels))
        emit localAnchorBChanged();
}
