#pragma once

#include "Box2DJoint.h"
#include "Box2DJointAnchor.h"

#include <box2d/b2_revolute_joint.h>

// Lets two bodies turn about a shared point (QML "RevoluteJoint"). lowerAngle and upperAngle are
// degrees in the item sense (clockwise on screen) of body B's turn relative to body A, and read back
// as written; motorSpeed is radians per second counter-clockwise and maxMotorTorque is in Box2D units,
// both unconverted. The anchor is a pixel offset from body A's centre of mass in world axes, read when
// the joint is created.
class Box2DRevoluteJoint : public Box2DJoint {
    Q_OBJECT
    Q_PROPERTY(float lowerAngle READ lowerAngle WRITE setLowerAngle NOTIFY lowerAngleChanged)
    Q_PROPERTY(float upperAngle READ upperAngle WRITE setUpperAngle NOTIFY upperAngleChanged)
    Q_PROPERTY(float maxMotorTorque READ maxMotorTorque WRITE setMaxMotorTorque NOTIFY maxMotorTorqueChanged)
    Q_PROPERTY(float motorSpeed READ motorSpeed WRITE setMotorSpeed NOTIFY motorSpeedChanged)
    Q_PROPERTY(bool enableLimit READ enableLimit WRITE setEnableLimit NOTIFY enableLimitChanged)
    Q_PROPERTY(bool enableMotor READ enableMotor WRITE setEnableMotor NOTIFY enableMotorChanged)
    Q_PROPERTY(QPointF localAnchorA READ localAnchorA WRITE setLocalAnchorA NOTIFY localAnchorAChanged)
public:
    explicit Box2DRevoluteJoint(QObject* parent = nullptr);

    float lowerAngle() const { return m_lowerDegrees; }
    void setLowerAngle(float degrees);
    float upperAngle() const { return m_upperDegrees; }
    void setUpperAngle(float degrees);
    float maxMotorTorque() const { return m_def.maxMotorTorque; }
    void setMaxMotorTorque(float torque);
    float motorSpeed() const { return m_def.motorSpeed; }
    void setMotorSpeed(float radiansPerSecond);
    bool enableLimit() const { return m_def.enableLimit; }
    void setEnableLimit(bool enable);
    bool enableMotor() const { return m_def.enableMotor; }
    void setEnableMotor(bool enable);
    QPointF localAnchorA() const;
    void setLocalAnchorA(const QPointF& pixels);

signals:
    void lowerAngleChanged();
    void upperAngleChanged();
    void maxMotorTorqueChanged();
    void motorSpeedChanged();
    void enableLimitChanged();
    void enableMotorChanged();
    void localAnchorAChanged();

protected:
    b2Joint* createJoint(b2World* world, b2Body* a, b2Body* b) override;

private:
    b2RevoluteJoint* joint() const;
    // Box2D's angles run the other way: its lower limit is the negated upper angle and vice versa.
    float box2DLower() const;
    float box2DUpper() const;
    void applyLimits();

    b2RevoluteJointDef m_def;
    float m_lowerDegrees = 0;
    float m_upperDegrees = 0;
    Box2DJointAnchor m_anchorA;
};
