/*
 * Builds a Box2D prismatic joint from values that QML may set before or after the joint exists.
 * The setters store the value first; limits and motor settings are also passed to a live joint,
 * while axis and anchor take effect only in createJoint().
 */
#include "Box2DPrismaticJoint.h"

#include "Box2DUnits.h"

#include <QtDebug>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

Box2DPrismaticJoint::Box2DPrismaticJoint(QObject* parent) : Box2DJoint(parent) {}

// May be null, so applyLimits() tests it. The cast holds because createJoint() makes nothing but a
// prismatic joint.
b2PrismaticJoint* Box2DPrismaticJoint::joint() const {
    return static_cast<b2PrismaticJoint*>(box2DJoint());
}

b2Joint* Box2DPrismaticJoint::createJoint(b2World* world, b2Body* a, b2Body* b) {
    // Flips y and scales to length 1, as Box2D expects a unit axis: an item axis of (3, 4) becomes
    // (3, -4), then (0.6, -0.8).
    b2Vec2 axis = Box2DUnits::toBox2DAxes(m_axis);
    axis.Normalize();
    m_def.Initialize(a, b, m_anchorA.worldPoint(a), axis);
    m_def.collideConnected = collideConnected();
    // Box2D requires lower <= upper; the pair is applied in order.
    const float lower = b2Min(m_def.lowerTranslation, m_def.upperTranslation);
    const float upper = b2Max(m_def.lowerTranslation, m_def.upperTranslation);
    // The ordered pair goes into a copy, so m_def keeps the limits as written and the getters
    // return them unswapped.
    b2PrismaticJointDef def = m_def;
    def.lowerTranslation = lower;
    def.upperTranslation = upper;
    return world->CreateJoint(&def);
}

// Limits set one at a time can be crossed for a while: with upper still 0, a lower of 64 pixels (2
// m) is applied as the range 0 to 2 m.
void Box2DPrismaticJoint::applyLimits() {
    if (joint())
        joint()->SetLimits(b2Min(m_def.lowerTranslation, m_def.upperTranslation),
                           b2Max(m_def.lowerTranslation, m_def.upperTranslation));
}

float Box2DPrismaticJoint::lowerTranslation() const {
    return float(Box2DUnits::toPixels(m_def.lowerTranslation));
}

void Box2DPrismaticJoint::setLowerTranslation(float pixels) {
    const float meters = Box2DUnits::toMeters(double(pixels));
    if (m_def.lowerTranslation == meters)
        return;
    m_def.lowerTranslation = meters;
    applyLimits();
    emit lowerTranslationChanged();
}

float Box2DPrismaticJoint::upperTranslation() const {
    return float(Box2DUnits::toPixels(m_def.upperTranslation));
}

void Box2DPrismaticJoint::setUpperTranslation(float pixels) {
    const float meters = Box2DUnits::toMeters(double(pixels));
    if (m_def.upperTranslation == meters)
        return;
    m_def.upperTranslation = meters;
    applyLimits();
    emit upperTranslationChanged();
}

void Box2DPrismaticJoint::setMaxMotorForce(float force) {
    if (storeAndApply(m_def.maxMotorForce, force, joint(), &b2PrismaticJoint::SetMaxMotorForce))
        emit maxMotorForceChanged();
}

void Box2DPrismaticJoint::setMotorSpeed(float speed) {
    if (storeAndApply(m_def.motorSpeed, speed, joint(), &b2PrismaticJoint::SetMotorSpeed))
        emit motorSpeedChanged();
}

void Box2DPrismaticJoint::setEnableLimit(bool enable) {
    if (storeAndApply(m_def.enableLimit, enable, joint(), &b2PrismaticJoint::EnableLimit))
        emit enableLimitChanged();
}

void Box2DPrismaticJoint::setEnableMotor(bool enable) {
    if (storeAndApply(m_def.enableMotor, enable, joint(), &b2PrismaticJoint::EnableMotor))
        emit enableMotorChanged();
}

void Box2DPrismaticJoint::setAxis(const QPointF& direction) {
    if (m_axis == direction)
        return;
    // A zero vector has no direction, so Normalize() in createJoint() could not make a unit axis
    // of it.
    if (direction.isNull()) {
        qWarning("Box2DPrismaticJoint: WARNING: the axis must not be (0, 0); the change is ignored");
        return;
    }
    // A live joint keeps its axis; this one counts at the next createJoint().
    m_axis = direction;
    emit axisChanged();
}

QPointF Box2DPrismaticJoint::localAnchorA() const {
    return m_anchorA.read(m_def.localAnchorA);
}

void Box2DPrismaticJoint::setLocalAnchorA(const QPointF& pixels) {
    if (m_anchorA.set(pixels))
        emit localAnchorAChanged();
}
