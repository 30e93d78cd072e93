#pragma once

#include "Box2DJoint.h"
#include "Box2DJointAnchor.h"

#include <box2d/b2_distance_joint.h>

// Limits the distance between two anchor points to maxLength (pixels) without pushing them apart
// (QML "RopeJoint"); built on a Box2D distance joint with a minimum length of zero, so Box2D reports
// it as a distance joint. Anchors are pixel offsets from each body's centre of mass in the body's own
// axes; unset, they read (-32, 0) and (32, 0) before creation and the centres of mass are used.
class Box2DRopeJoint : public Box2DJoint {
    Q_OBJECT
    Q_PROPERTY(float maxLength READ maxLength WRITE setMaxLength NOTIFY maxLengthChanged)
    Q_PROPERTY(QPointF localAnchorA READ localAnchorA WRITE setLocalAnchorA NOTIFY localAnchorAChanged)
    Q_PROPERTY(QPointF localAnchorB READ localAnchorB WRITE setLocalAnchorB NOTIFY localAnchorBChanged)
public:
    explicit Box2DRopeJoint(QObject* parent = nullptr);

    float maxLength() const;
    void setMaxLength(float pixels);
    QPointF localAnchorA() const;
    void setLocalAnchorA(const QPointF& pixels);
    QPointF localAnchorB() const;
    void setLocalAnchorB(const QPointF& pixels);

signals:
    void maxLengthChanged();
    void localAnchorAChanged();
    void localAnchorBChanged();
    void frequencyHzChanged();
    void dampingRatioChanged();

protected:
    b2Joint* createJoint(b2World* world, b2Body* a, b2Body* b) override;

private:
    b2DistanceJoint* joint() const;

    b2DistanceJointDef m_def;
    float m_maxLength = 0; // metres
    Box2DJointAnchor m_anchorA, m_anchorB;
};
