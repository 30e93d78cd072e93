#pragma once

#include "Box2DJoint.h"

#include <box2d/b2_mouse_joint.h>

// Pulls its moving body (bodyB) towards targetPoint (item pixels) with at most maxForce (newtons),
// as a spring of frequencyHz and dampingRatio (QML "MouseJoint"). With only a moving body, a static
// helper body at the Box2D origin stands in for bodyA; the joint owns it and destroys it with itself,
// also when Box2D released the joint because the moving body went.
class Box2DMouseJoint : public Box2DJoint {
    Q_OBJECT
    Q_PROPERTY(float maxForce READ maxForce WRITE setMaxForce NOTIFY maxForceChanged)
    Q_PROPERTY(float frequencyHz READ frequencyHz WRITE setFrequencyHz NOTIFY frequencyHzChanged)
    Q_PROPERTY(float dampingRatio READ dampingRatio WRITE setDampingRatio NOTIFY dampingRatioChanged)
    Q_PROPERTY(QPointF targetPoint READ targetPoint WRITE setTargetPoint NOTIFY targetPointChanged)
    Q_PROPERTY(Box2DBody* movingBody READ bodyB WRITE setMovingBody NOTIFY bodyBChanged)
    Q_PROPERTY(Box2DBody* targetBody READ bodyB WRITE setMovingBody NOTIFY bodyBChanged)
    Q_PROPERTY(Box2DBody* collisionBody READ bodyA WRITE setBodyA NOTIFY bodyAChanged)
public:
    explicit Box2DMouseJoint(QObject* parent = nullptr);
    ~Box2DMouseJoint() override;

    float maxForce() const { return m_def.maxForce; }
    void setMaxForce(float force);
    float frequencyHz() const { return m_frequencyHz; }
    void setFrequencyHz(float hz);
    float dampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(float ratio);
    QPointF targetPoint() const;
    void setTargetPoint(const QPointF& pixels);
    // Sets bodyB, and bodyA too while that is empty.
    void setMovingBody(Box2DBody* body);

signals:
    void maxForceChanged();
    void frequencyHzChanged();
    void dampingRatioChanged();
    void targetPointChanged();

protected:
    b2Joint* createJoint(b2World* world, b2Body* a, b2Body* b) override;
    void onJointGone() override;
    bool allowsSameBody() const override { return true; }

private slots:
    void destroyHelperBody();

private:
    b2MouseJoint* joint() const;
    void applySpring();

    b2MouseJointDef m_def;
    float m_frequencyHz = 5.0f;
    float m_dampingRatio = 0.7f;
    b2Body* m_helperBody = nullptr; // static stand-in for bodyA, owned by this joint
};
