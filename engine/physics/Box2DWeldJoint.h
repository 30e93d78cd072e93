#pragma once

#include "Box2DJoint.h"
#include "Box2DJointAnchor.h"

#include <box2d/b2_weld_joint.h>

// Glues two bodies together (QML "WeldJoint"), rigidly or, with frequencyHz > 0, as an angular
// spring. Box2D computes the reference angle from the bodies' current angles unless referenceAngle
// (degrees in the item sense, body B relative to body A) was set before creation. Anchors are pixel
// offsets from each body's centre of mass in world axes; without an offset for B both bodies share
// the world point of anchor A.
class Box2DWeldJoint : public Box2DJoint {
    Q_OBJECT
    Q_PROPERTY(float referenceAngle READ referenceAngle WRITE setReferenceAngle NOTIFY referenceAngleChanged)
    Q_PROPERTY(float frequencyHz READ frequencyHz WRITE setFrequencyHz NOTIFY frequencyHzChanged)
    Q_PROPERTY(float dampingRatio READ dampingRatio WRITE setDampingRatio NOTIFY dampingRatioChanged)
    Q_PROPERTY(QPointF localAnchorA READ localAnchorA WRITE setLocalAnchorA NOTIFY localAnchorAChanged)
    Q_PROPERTY(QPointF localAnchorB READ localAnchorB WRITE setLocalAnchorB NOTIFY localAnchorBChanged)
public:
    explicit Box2DWeldJoint(QObject* parent = nullptr);

    float referenceAngle() const;
    void setReferenceAngle(float degrees);
    float frequencyHz() const { return m_frequencyHz; }
    void setFrequencyHz(float hz);
    float dampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(float ratio);
    QPointF localAnchorA() const;
    void setLocalAnchorA(const QPointF& pixels);
    QPointF localAnchorB() const;
    void setLocalAnchorB(const QPointF& pixels);

signals:
    void referenceAngleChanged();
    void frequencyHzChanged();
    void dampingRatioChanged();
    void localAnchorAChanged();
    void localAnchorBChanged();

protected:
    b2Joint* createJoint(b2World* world, b2Body* a, b2Body* b) override;

private:
    b2WeldJoint* joint() const;
    void applySpring();

    b2WeldJointDef m_def;
    float m_referenceDegrees = 0;
    bool m_referenceSet = false;
    float m_frequencyHz = 0;
    float m_dampingRatio = 0;
    Box2DJointAnchor m_anchorA, m_anchorB;
};
