#pragma once

#include "Box2DJoint.h"
#include "Box2DJointAnchor.h"

#include <box2d/b2_prismatic_joint.h>

// Lets body B slide along an axis fixed in body A (QML "PrismaticJoint"). Translations in pixels;
// axis is a direction in item axes (y down); maxMotorForce and motorSpeed in Box2D units. The anchor
// is a pixel offset from body A's centre of mass in world axes, read when the joint is created.
class Box2DPrismaticJoint : public Box2DJoint {
    Q_OBJECT
    Q_PROPERTY(
        float lowerTranslation READ lowerTranslation WRITE setLowerTranslation NOTIFY lowerTranslationChanged)
    Q_PROPERTY(
        float upperTranslation READ upperTranslation WRITE setUpperTranslation NOTIFY upperTranslationChanged)
    Q_PROPERTY(float maxMotorForce READ maxMotorForce WRITE setMaxMotorForce NOTIFY maxMotorForceChanged)
    Q_PROPERTY(float motorSpeed READ motorSpeed WRITE setMotorSpeed NOTIFY motorSpeedChanged)
    Q_PROPERTY(bool enableLimit READ enableLimit WRITE setEnableLimit NOTIFY enableLimitChanged)
    Q_PROPERTY(bool enableMotor READ enableMotor WRITE setEnableMotor NOTIFY enableMotorChanged)
    Q_PROPERTY(QPointF axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(QPointF localAnchorA READ localAnchorA WRITE setLocalAnchorA NOTIFY localAnchorAChanged)
public:
    explicit Box2DPrismaticJoint(QObject* parent = nullptr);

    float lowerTranslation() const;
    void setLowerTranslation(float pixels);
    float upperTranslation() const;
    void setUpperTranslation(float pixels);
    float maxMotorForce() const { return m_def.maxMotorForce; }
    void setMaxMotorForce(float force);
    float motorSpeed() const { return m_def.motorSpeed; }
    void setMotorSpeed(float speed);
    bool enableLimit() const { return m_def.enableLimit; }
    void setEnableLimit(bool enable);
    bool enableMotor() const { return m_def.enableMotor; }
    void setEnableMotor(bool enable);
    QPointF axis() const { return m_axis; }
    void setAxis(const QPointF& direction);
    QPointF localAnchorA() const;
    void setLocalAnchorA(const QPointF& pixels);

signals:
    void lowerTranslationChanged();
    void upperTranslationChanged();
    void maxMotorForceChanged();
    void motorSpeedChanged();
    void enableLimitChanged();
    void enableMotorChanged();
    void axisChanged();
    void localAnchorAChanged();

protected:
    b2Joint* createJoint(b2World* world, b2Body* a, b2Body* b) override;

private:
    b2PrismaticJoint* joint() const;
    void applyLimits();

    b2PrismaticJointDef m_def;
    QPointF m_axis{1, 0};
    Box2DJointAnchor m_anchorA;
};
