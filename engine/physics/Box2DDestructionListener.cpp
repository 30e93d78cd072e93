/*
 * Cuts the link between a dying Box2D object and its owner, found through the user data pointer.
 */
#include "Box2DDestructionListener.h"

#include "Box2DFixture.h"
#include "Box2DJoint.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

Box2DDestructionListener::Box2DDestructionListener(QObject* parent) : QObject(parent) {}

void Box2DDestructionListener::SayGoodbye(b2Joint* joint) {
    auto* owner = reinterpret_cast<Box2DJoint*>(joint->GetUserData().pointer);
    if (!owner)
        return;
    joint->GetUserData().pointer = 0;
    // Box2D frees the joint after this callback, while the owner lives on until the event loop
    // handles deleteLater.
    owner->releaseJoint();
    owner->deleteLater();
}

void Box2DDestructionListener::SayGoodbye(b2Fixture* fixture) {
    auto* owner = reinterpret_cast<Box2DFixture*>(fixture->GetUserData().pointer);
    if (!owner)
        return;
    fixture->GetUserData().pointer = 0;
    emit fixtureDestroyed(owner);
}
