/*
 * Turns Box2D's contact callbacks into queued ContactEvent entries or, for pre-solve, into
 * immediate signals. Begin, end and post-solve all go through push, which resolves both fixtures
 * from their user data and appends to one queue, so the callback order is kept across the three
 * kinds. markDead flags entries in that same queue rather than erasing them.
 */
#include "ContactListener.h"

#include "Box2DFixture.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace {

Box2DFixture* fixtureOf(b2Fixture* fixture) {
    return reinterpret_cast<Box2DFixture*>(fixture->GetUserData().pointer);
}

} // namespace

ContactListener::ContactListener() {
    m_queue.reserve(256);
}

void ContactListener::push(ContactEvent::Type type, b2Contact* contact) {
    ContactEvent event;
    event.type = type;
    event.fixtureA = fixtureOf(contact->GetFixtureA());
    event.fixtureB = fixtureOf(contact->GetFixtureB());
    if (!event.fixtureA || !event.fixtureB)
        return;
    if (type == ContactEvent::Begin) {
        // Only Begin computes the world manifold; End and PostSolve events keep the default normal
        // of (0, 0).
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        event.normal = QPointF(manifold.normal.x, manifold.normal.y);
    }
    m_queue.push_back(event);
}

void ContactListener::BeginContact(b2Contact* contact) {
    push(ContactEvent::Begin, contact);
}

void ContactListener::EndContact(b2Contact* contact) {
    push(ContactEvent::End, contact);
}

void ContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    // Box2D can report post-solve for many contacts in every step, so this test returns before
    // either fixture is looked up.
    if (!Box2DFixture::anyFixtureMayHear(Box2DFixture::PostSolveSignal))
        return;
    Box2DFixture* a = fixtureOf(contact->GetFixtureA());
    Box2DFixture* b = fixtureOf(contact->GetFixtureB());
    // One listening fixture is enough to queue the event, which still names both.
    if (a && b && (a->hearsPostSolve() || b->hearsPostSolve()))
        push(ContactEvent::PostSolve, contact);
}

void ContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (!Box2DFixture::anyFixtureMayHear(Box2DFixture::PreSolveSignal))
        return;
    Box2DFixture* a = fixtureOf(contact->GetFixtureA());
    Box2DFixture* b = fixtureOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    if (a->hearsPreSolve())
        emit a->preSolve(b);
    if (b->hearsPreSolve())
        emit b->preSolve(a);
}

void ContactListener::markDead(const Box2DFixture* fixture) {
    for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
        if (it->fixtureA == fixture || it->fixtureB == fixture)
            it->dead = true;
    }
}
