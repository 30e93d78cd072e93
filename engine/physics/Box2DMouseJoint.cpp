#include "Box2DMouseJoint.h"

#include "Box2DUnits.h"
#include "Box2DWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

Box2DMouseJoint::Box2DMouseJoint(QObject* parent) : Box2DJoint(parent) {}

Box2DMouseJoint::~Box2DMouseJoint() {
    destroyJoint();
    destroyHelperBody();
}

b2MouseJoint* Box2DMouseJoint::joint() const {
    return static_cast<b2MouseJoint*>(box2DJoint());
}

void Box2DMouseJoint::setMovingBody(Box2DBody* body) {
    setBodyB(body);
    if (!bodyA())
        setBodyA(body);
}

b2Joint* Box2DMouseJoint::createJoint(b2World* world, b2Body* a, b2Body* b) {
    if (a == b) {
        b2BodyDef helper;
        m_helperBody = world->CreateBody(&helper);
        a = m_helperBody;
    }
    m_def.bodyA = a;
    m_def.bodyB = b;
    m_def.collideConnected = collideConnected();
    b2LinearStiffness(m_def.stiffness, m_def.damping, m_frequencyHz, m_dampingRatio, a, b);
    // Box2D grabs the moving body where the definition's target lies. The grab point is the body's
    // centre, and the target point given before creation is where it is pulled to; made with that
    // target, the joint would only hold the body in place.
    b2MouseJointDef def = m_def;
    def.target = b->GetWorldCenter();
    auto* joint = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
    if (joint)
        joint->SetTarget(m_def.target);
    return joint;
}

void Box2DMouseJoint::onJointGone() {
    // Called from inside Box2D's body destruction or the world's teardown: the helper body must not
    // be destroyed from here. A live world gets rid of it once control is back in the event loop.
    if (m_helperBody && world() && world()->box2DWorld())
        QMetaObject::invokeMethod(this, "destroyHelperBody", Qt::QueuedConnection);
    else
        m_helperBody = nullptr;
}

void Box2DMouseJoint::destroyHelperBody() {
    if (!m_helperBody)
        return;
    b2World* b2world = world() ? world()->box2DWorld() : nullptr;
    if (b2world && !world()->isLocked())
        b2world->DestroyBody(m_helperBody);
    m_helperBody = nullptr;
}

void Box2DMouseJoint::applySpring() {
    b2MouseJoint* j = joint();
    if (!j)
        return;
    float stiffness = 0, damping = 0;
    b2LinearStiffness(stiffness, damping, m_frequencyHz, m_dampingRatio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

void Box2DMouseJoint::setMaxForce(float force) {
    if (m_def.maxForce == force)
        return;
    m_def.maxForce = force;
    if (joint())
        joint()->SetMaxForce(force);
    emit maxForceChanged();
}

void Box2DMouseJoint::setFrequencyHz(float hz) {
    if (m_frequencyHz == hz)
        return;
    m_frequencyHz = hz;
    applySpring();
    emit frequencyHzChanged();
}

void Box2DMouseJoint::setDampingRatio(float ratio) {
    if (m_dampingRatio == ratio)
        return;
    m_dampingRatio = ratio;
    applySpring();
    emit dampingRatioChanged();
}

QPointF Box2DMouseJoint::targetPoint() const {
    return Box2DUnits::toPixels(joint() ? joint()->GetTarget() : m_def.target);
}

void Box2DMouseJoint::setTargetPoint(const QPointF& pixels) {
    const b2Vec2 target = Box2DUnits::toMeters(pixels);
    if (m_def.target == target)
        return;
    m_def.target = target;
    if (joint())
        joint()->SetTarget(target);
    emit targetPointChanged();
}
