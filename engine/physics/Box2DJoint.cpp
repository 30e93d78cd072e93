/*
 * Creates a Box2D joint once all its parts are present and keeps the links between the two objects
 * consistent until either goes. The setters, componentComplete() and the bodies' bodyCreated
 * signal all lead to tryCreate(), which returns quietly while something is missing and can be
 * called again. The subclass builds the joint in createJoint(). It ends through destroyJoint()
 * from this side, releaseJoint() when Box2D removed it, or forgetWorld() when the world goes.
 */
#include "Box2DJoint.h"

#include "Box2DBody.h"
#include "Box2DUnits.h"
#include "Box2DWorld.h"

#include <QtDebug>
#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

Box2DJoint::Box2DJoint(QObject* parent) : QObject(parent) {}

Box2DJoint::~Box2DJoint() {
    // Does nothing if a subclass destructor has already destroyed the joint, as the mouse joint
    // does before it removes its helper body.
    destroyJoint();
}

void Box2DJoint::destroyJoint() {
    if (!m_joint)
        return;
    b2World* b2world = m_world ? m_world->box2DWorld() : nullptr;
    // A joint that must stay because the world is stepping outlives this object; with the pointer
    // at 0 its later destruction cannot lead back here.
    m_joint->GetUserData().pointer = 0;
    if (b2world) {
        if (m_world->isLocked())
            qWarning("Box2DJoint: WARNING: a joint cannot be destroyed while the world steps; it stays "
                     "until one of its bodies goes");
        else
            b2world->DestroyJoint(m_joint);
        m_world->unregisterJoint(this);
    }
    m_joint = nullptr;
}

void Box2DJoint::releaseJoint() {
    if (m_world)
        m_world->unregisterJoint(this);
    m_joint = nullptr;
    onJointGone();
}

void Box2DJoint::forgetWorld() {
    m_joint = nullptr;
    // Cleared before onJointGone(), which the mouse joint relies on: without a world it just drops
    // its helper body, while after releaseJoint() it queues the body's destruction.
    m_world = nullptr;
    onJointGone();
}

void Box2DJoint::classBegin() {
    // QML calls this before it assigns properties, so tryCreate() holds back until
    // componentComplete(). Joints made in C++ start out completed.
    m_completed = false;
}

void Box2DJoint::componentComplete() {
    m_completed = true;
    if (m_world && (!m_bodyA || !m_bodyB))
        qWarning("Box2DJoint: WARNING: %s lacks %s; it is created when both bodies are set",
                 metaObject()->className(), !m_bodyA ? "bodyA" : "bodyB");
    tryCreate();
}

void Box2DJoint::setCollideConnected(bool collide) {
    if (m_collideConnected == collide)
        return;
    m_collideConnected = collide;
    emit collideConnectedChanged();
}

void Box2DJoint::setWorld(Box2DWorld* world) {
    if (m_world == world)
        return;
    if (m_joint) {
        qWarning("Box2DJoint: WARNING: the world of a created joint cannot change; the change is ignored");
        return;
    }
    m_world = world;
    emit worldChanged();
    tryCreate();
}

void Box2DJoint::storeBody(QPointer<Box2DBody>& slot, Box2DBody* body, const char* name) {
    // A slot that is already filled ignores further bodies without a log line. The QPointer
    // empties when its body is destroyed.
    if (slot || !body)
        return;
    if (m_joint) {
        qWarning("Box2DJoint: WARNING: %s of a created joint cannot change", name);
        return;
    }
    slot = body;
    // A body that is not in the simulation yet makes the joint wait for its bodyCreated().
    connect(body, &Box2DBody::bodyCreated, this, &Box2DJoint::tryCreate);
    // When one body fills both slots, bodyCreated calls tryCreate() twice; the second call stops
    // at m_joint.
    connect(body, &QObject::destroyed, this, &Box2DJoint::bodyDestroyed);
}

void Box2DJoint::setBodyA(Box2DBody* body) {
    const bool wasSet = m_bodyA;
    storeBody(m_bodyA, body, "bodyA");
    if (!wasSet && m_bodyA) {
        emit bodyAChanged();
        tryCreate();
    }
}

void Box2DJoint::setBodyB(Box2DBody* body) {
    const bool wasSet = m_bodyB;
    storeBody(m_bodyB, body, "bodyB");
    if (!wasSet && m_bodyB) {
        emit bodyBChanged();
        tryCreate();
    }
}

void Box2DJoint::bodyDestroyed() {
    // A created joint is released by Box2D with its body (which has happened already when the body's
    // destroyed() arrives); a joint that was never created can never be created now.
    if (!m_joint && !m_everCreated)
        qWarning("Box2DJoint: WARNING: a body of %s was destroyed before the joint was created",
                 metaObject()->className());
}

void Box2DJoint::tryCreate() {
    m_retryQueued = false;
    if (!m_completed || m_joint || !m_world || !m_bodyA || !m_bodyB)
        return;
    b2World* b2world = m_world->box2DWorld();
    b2Body* a = m_bodyA->box2DBody();
    b2Body* b = m_bodyB->box2DBody();
    if (!b2world || !a || !b)
        return; // the world or a body completes later
    if (m_bodyA->world() != m_world || m_bodyB->world() != m_world) {
        qWarning("Box2DJoint: WARNING: %s joins bodies of another world; it is not created",
                 metaObject()->className());
        return;
    }
    if (a == b && !allowsSameBody()) {
        qWarning("Box2DJoint: WARNING: %s joins a body to itself; it is not created",
                 metaObject()->className());
        return;
    }
    // Box2D makes no joints during a step, for example from a contact handler. The queued call
    // runs from the event loop and repeats all the checks, since a body may have gone by then.
    if (m_world->isLocked()) {
        if (!m_retryQueued) {
            m_retryQueued = true;
            QMetaObject::invokeMethod(this, "tryCreate", Qt::QueuedConnection);
        }
        return;
    }
    m_joint = createJoint(b2world, a, b);
    // After a null result nothing is registered, and a later tryCreate() may try again.
    if (!m_joint)
        return;
    m_joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    m_everCreated = true;
    m_world->registerJoint(this);
}

void Box2DJoint::wakeBodies() {
    if (!m_joint)
        return;
    m_joint->GetBodyA()->SetAwake(true);
    m_joint->GetBodyB()->SetAwake(true);
}
