/*
 * Keeps two anchor points at a set distance, either as a rigid rod or, with a frequency above
 * zero, as a damped spring. Until the Box2D joint exists, setters only store values, which
 * createJoint then reads. Afterwards, length, frequency and damping changes reach the live joint
 * through applySpring.
 */
#include "Box2DDistanceJoint.h"

#include "Box2DUnits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <cfloat>

Box2DDistanceJoint::Box2DDistanceJoint(QObject* parent) : Box2DJoint(parent) {}

b2DistanceJoint* Box2DDistanceJoint::joint() const {
    return static_cast<b2DistanceJoint*>(box2DJoint());
}

b2Joint* Box2DDistanceJoint::createJoint(b2World* world, b2Body* a, b2Body* b) {
    // Initialize overwrites the length with the distance between the anchors, so a length set
    // explicitly is saved here and put back.
    const float length = m_def.length;
    m_def.Initialize(a, b, m_anchorA.worldPoint(a), m_anchorB.worldPoint(b));
    if (m_lengthSet)
        m_def.length = length;
    m_def.collideConnected = collideConnected();
    b2LinearStiffness(m_def.stiffness, m_def.damping, m_frequencyHz, m_dampingRatio, a, b);
    if (m_frequencyHz > 0) {
        m_def.minLength = 0;
        m_def.maxLength = FLT_MAX;
    } else {
        m_def.stiffness = 0;
        m_def.damping = 0;
        // Equal limits leave no play, which makes the joint rigid.
        m_def.minLength = m_def.maxLength = m_def.length;
    }
    return world->CreateJoint(&m_def);
}

void Box2DDistanceJoint::applySpring() {
    b2DistanceJoint* j = joint();
    if (!j)
        return;
    float stiffness = 0, damping = 0;
    if (m_frequencyHz > 0)
        b2LinearStiffness(stiffness, damping, m_frequencyHz, m_dampingRatio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    // Box2D clamps the minimum to the current maximum, so the maximum is opened first. Lengthening
    // a rod from 1 to 2 metres would otherwise leave the minimum at 1.
    j->SetMaxLength(FLT_MAX);
    j->SetMinLength(m_frequencyHz > 0 ? 0.0f : j->GetLength());
    j->SetMaxLength(m_frequencyHz > 0 ? FLT_MAX : j->GetLength());
}

float Box2DDistanceJoint::length() const {
    return float(Box2DUnits::toPixels(joint() ? joint()->GetLength() : m_def.length));
}

void Box2DDistanceJoint::setLength(float pixels) {
    // The definition starts at 1 metre, so setting 32 pixels first looks unchanged; m_lengthSet
    // makes it count as explicit all the same.
    if (m_lengthSet && length() == pixels)
        return;
    m_lengthSet = true;
    m_def.length = Box2DUnits::toMeters(double(pixels));
    if (joint()) {
        joint()->SetLength(m_def.length);
        applySpring();
        wakeBodies();
    }
    emit lengthChanged();
}

void Box2DDistanceJoint::setFrequencyHz(float hz) {
    if (m_frequencyHz == hz)
        return;
    m_frequencyHz = hz;
    applySpring();
    emit frequencyHzChanged();
}

void Box2DDistanceJoint::setDampingRatio(float ratio) {
    if (m_dampingRatio == ratio)
        return;
    m_dampingRatio = ratio;
    // The ratio has an effect only while the frequency is above zero.
    applySpring();
    emit dampingRatioChanged();
}

QPointF Box2DDistanceJoint::localAnchorA() const {
    return m_anchorA.read(m_def.localAnchorA);
}

void Box2DDistanceJoint::setLocalAnchorA(const QPointF& pixels) {
    if (m_anchorA.set(pixels))
        emit localAnchorAChanged();
}

QPointF Box2DDistanceJoint::localAnchorB() const {
    return m_anchorB.read(m_def.localAnchorB);
}

void Box2DDistanceJoint::setLocalAnchorB(const QPointF& pixels) {
    if (m_anchorB.set(pixels))
        emit localAnchorBChanged();
}
