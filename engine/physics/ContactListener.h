#pragma once

#include "ContactEvent.h"

#include <box2d/b2_world_callbacks.h>
#include <vector>

class Box2DFixture;

// Receives Box2D's contact callbacks during a step. Begin, end and post-solve callbacks are queued
// (the queue keeps its capacity, so a warmed-up world queues without allocating); pre-solve is
// emitted at once on both fixtures because Box2D needs the answer inside the step. Contacts whose
// fixtures carry no Box2DFixture (user data 0) are ignored. Owned by the Box2DWorld.
class ContactListener : public b2ContactListener {
public:
    ContactListener();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // The pending events in arrival order; the world delivers them by index, so events appended while
    // it delivers are delivered in the same pass.
    std::vector<ContactEvent>& queue() { return m_queue; }
    // Marks every pending event that involves the fixture dead; the queue's indices stay valid.
    void markDead(const Box2DFixture* fixture);
    void clear() { m_queue.clear(); }

private:
    void push(ContactEvent::Type type, b2Contact* contact);

    std::vector<ContactEvent> m_queue;
};
