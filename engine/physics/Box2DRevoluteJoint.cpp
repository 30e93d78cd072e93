/*
 * Builds a Box2D revolute joint and keeps its limits in degrees beside the definition, converting
 * them whenever they are handed to Box2D. Limit and motor changes reach a live joint at once,
 * whereas the anchor is used only by createJoint().
 */
#include "Box2DRevoluteJoint.h"

#include "Box2DUnits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

Box2DRevoluteJoint::Box2DRevoluteJoint(QObject* parent) : Box2DJoint(parent) {}

b2RevoluteJoint* Box2DRevoluteJoint::joint() const {
    return static_cast<b2RevoluteJoint*>(box2DJoint());
}

// The conversion negates, which swaps the two ends: limits of -30 and 90 degrees become 0.524 and
// -1.571 radians, so the lower one is -1.571. Taking the minimum also orders a pair that was
// written crossed, as Box2D requires lower <= upper.
float Box2DRevoluteJoint::box2DLower() const {
    return b2Min(Box2DUnits::toRadians(m_upperDegrees), Box2DUnits::toRadians(m_lowerDegrees));
}

float Box2DRevoluteJoint::box2DUpper() const {
    return b2Max(Box2DUnits::toRadians(m_upperDegrees), Box2DUnits::toRadians(m_lowerDegrees));
}

b2Joint* Box2DRevoluteJoint::createJoint(b2World* world, b2Body* a, b2Body* b) {
    // Initialize() derives both local anchors and the reference angle from the bodies' current
    // pose, so the limits count from the pose at creation.
    m_def.Initialize(a, b, m_anchorA.worldPoint(a));
    m_def.collideConnected = collideConnected();
    m_def.lowerAngle = box2DLower();
    m_def.upperAngle = box2DUpper();
    return world->CreateJoint(&m_def);
}

void Box2DRevoluteJoint::applyLimits() {
    if (joint())
        joint()->SetLimits(box2DLower(), box2DUpper());
}

void Box2DRevoluteJoint::setLowerAngle(float degrees) {
    if (m_lowerDegrees == degrees)
        return;
    // Stored before applyLimits(), which reads both members again; the unchanged limit is sent
    // along because SetLimits() takes the pair.
    m_lowerDegrees = degrees;
    applyLimits();
    emit lowerAngleChanged();
}

void Box2DRevoluteJoint::setUpperAngle(float degrees) {
    if (m_upperDegrees == degrees)
        return;
    m_upperDegrees = degrees;
    applyLimits();
    emit upperAngleChanged();
}

void Box2DRevoluteJoint::setMaxMotorTorque(float torque) {
    if (storeAndApply(m_def.maxMotorTorque, torque, joint(), &b2RevoluteJoint::SetMaxMotorTorque))
        emit maxMotorTorqueChanged();
}

void Box2DRevoluteJoint::setMotorSpeed(float radiansPerSecond) {
    if (storeAndApply(m_def.motorSpeed, radiansPerSecond, joint(), &b2RevoluteJoint::SetMotorSpeed))
        emit motorSpeedChanged();
}

void Box2DRevoluteJoint::setEnableLimit(bool enable) {
    if (storeAndApply(m_def.enableLimit, enable, joint(), &b2RevoluteJoint::EnableLimit))
        emit enableLimitChanged();
}

void Box2DRevoluteJoint::setEnableMotor(bool enable) {
    if (storeAndApply(m_def.enableMotor, enable, joint(), &b2RevoluteJoint::EnableMotor))
        emit enableMotorChanged();
}

QPointF Box2DRevoluteJoint::localAnchorA() const {
    return m_anchorA.read(m_def.localAnchorA);
}

void Box2DRevoluteJoint::setLocalAnchorA(const QPointF& pixels) {
    if (m_anchorA.set(pixels))
        emit localAnchorAChanged();
}
