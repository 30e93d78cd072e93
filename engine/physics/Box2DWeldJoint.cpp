/*
 * Builds a Box2D weld joint and translates frequency and damping ratio into the stiffness and
 * damping that Box2D takes. That translation needs the inertia of both bodies, so it happens in
 * createJoint() and again in applySpring() when a setting changes on a live joint. Anchors and
 * reference angle are used only at creation.
 */
#include "Box2DWeldJoint.h"

#include "Box2DUnits.h"

#include <QtDebug>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

Box2DWeldJoint::Box2DWeldJoint(QObject* parent) : Box2DJoint(parent) {}

b2WeldJoint* Box2DWeldJoint::joint() const {
    return static_cast<b2WeldJoint*>(box2DJoint());
}

b2Joint* Box2DWeldJoint::createJoint(b2World* world, b2Body* a, b2Body* b) {
    m_def.Initialize(a, b, m_anchorA.worldPoint(a));
    // Initialize() gave both bodies the same world point. An own offset for B replaces its half,
    // and the joint then draws the two points together.
    if (m_anchorB.isSet())
        m_def.localAnchorB = b->GetLocalPoint(m_anchorB.worldPoint(b));
    if (m_referenceSet)
        m_def.referenceAngle = Box2DUnits::toRadians(m_referenceDegrees);
    m_def.collideConnected = collideConnected();
    m_def.stiffness = m_def.damping = 0;
    // For a combined inertia of 1, 2 Hz and a ratio of 0.5 give a stiffness of about 157.9 and a
    // damping of about 12.6. Zero stiffness makes the weld rigid.
    if (m_frequencyHz > 0)
        b2AngularStiffness(m_def.stiffness, m_def.damping, m_frequencyHz, m_dampingRatio, a, b);
    return world->CreateJoint(&m_def);
}

// Leaves m_def alone, since createJoint() computes its spring values afresh. A frequency of 0 or
// less sends zeros and turns the spring off.
void Box2DWeldJoint::applySpring() {
    b2WeldJoint* j = joint();
    if (!j)
        return;
    float stiffness = 0, damping = 0;
    if (m_frequencyHz > 0)
        b2AngularStiffness(stiffness, damping, m_frequencyHz, m_dampingRatio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

float Box2DWeldJoint::referenceAngle() const {
    // An explicit angle wins; otherwise a live joint supplies the one Box2D computed, and before
    // creation the default 0 is returned.
    if (m_referenceSet || !joint())
        return m_referenceDegrees;
    return float(Box2DUnits::toDegrees(joint()->GetReferenceAngle()));
}

void Box2DWeldJoint::setReferenceAngle(float degrees) {
    // The flag is tested too, because an explicit 0 equals the default and must still replace the
    // computed angle.
    if (m_referenceSet && m_referenceDegrees == degrees)
        return;
    if (joint())
        qWarning("WARNING: Box2DWeldJoint: setting the referenceAngle after initialization at runtime is not "
                 "suppported yet");
    // Used by the next createJoint(); a live joint keeps its angle.
    m_referenceDegrees = degrees;
    m_referenceSet = true;
    emit referenceAngleChanged();
}

void Box2DWeldJoint::setFrequencyHz(float hz) {
    if (m_frequencyHz == hz)
        return;
    m_frequencyHz = hz;
    applySpring();
    emit frequencyHzChanged();
}

void Box2DWeldJoint::setDampingRatio(float ratio) {
    if (m_dampingRatio == ratio)
        return;
    m_dampingRatio = ratio;
    applySpring();
    emit dampingRatioChanged();
}

QPointF Box2DWeldJoint::localAnchorA() const {
    return m_anchorA.read(m_def.localAnchorA);
}

void Box2DWeldJoint::setLocalAnchorA(const QPointF& pixels) {
    if (m_anchorA.set(pixels))
        emit localAnchorAChanged();
}

QPointF Box2DWeldJoint::localAnchorB() const {
    return m_anchorB.read(m_def.localAnchorB);
}

void Box2DWeldJoint::setLocalAnchorB(const QPointF& pixels) {
    if (m_anchorB.set(pixels))
        emit localAnchorBChanged();
}
