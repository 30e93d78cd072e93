#pragma once

#include "Box2DJoint.h"
#include "Box2DJointAnchor.h"

#include <box2d/b2_distance_joint.h>

// Keeps two bodies at a distance (QML "DistanceJoint"), rigidly or, with frequencyHz > 0, as a spring.
// length in pixels: 32 before creation, then the anchors' distance unless it was set. Anchors are
// pixel offsets from each body's centre of mass in world axes, read when the joint is created.
class Box2DDistanceJoint : public Box2DJoint {
    Q_OBJECT
    Q_PROPERTY(float length READ length WRITE setLength NOTIFY lengthChanged)
    Q_PROPERTY(float frequencyHz READ frequencyHz WRITE setFrequencyHz NOTIFY frequencyHzChanged)
    Q_PROPERTY(float dampingRatio READ dampingRatio WRITE setDampingRatio NOTIFY dampingRatioChanged)
    Q_PROPERTY(QPointF localAnchorA READ localAnchorA WRITE setLocalAnchorA NOTIFY localAnchorAChanged)
    Q_PROPERTY(QPointF localAnchorB READ localAnchorB WRITE setLocalAnchorB NOTIFY localAnchorBChanged)
public:
    explicit Box2DDistanceJoint(QObject* parent = nullptr);

    float length() const;
    void setLength(float pixels);
    float frequencyHz() const { return m_frequencyHz; }
    void setFrequencyHz(float hz);
    float dampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(float ratio);
    QPointF localAnchorA() const;
    void setLocalAnchorA(const QPointF& pixels);
    QPointF localAnchorB() const;
    void setLocalAnchorB(const QPointF& pixels);

signals:
    void lengthChanged();
    void frequencyHzChanged();
    void dampingRatioChanged();
    void localAnchorAChanged();
    void localAnchorBChanged();

protected:
    b2Joint* createJoint(b2World* world, b2Body* a, b2Body* b) override;

private:
    b2DistanceJoint* joint() const;
    // Rigid (frequency 0: the length is fixed) or a spring between the slop and any length.
    void applySpring();

    b2DistanceJointDef m_def;
    bool m_lengthSet = false;
    float m_frequencyHz = 0;
    float m_dampingRatio = 0;
    Box2DJointAnchor m_anchorA, m_anchorB;
};
