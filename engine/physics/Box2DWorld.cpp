/*
 * Owns the Box2D world and drives it from the scheduler. Completion of the QML item creates the
 * world, registers the bodies found in the item tree and joins the scheduler; after that, step()
 * advances the simulation, destroys queued bodies, delivers contact events and lets the bodies
 * sync. Signal handlers run after the Box2D step and may change bodies, fixtures and contacts, so
 * the lists walked meanwhile are read by index and their entries are marked dead or blanked
 * instead of erased.
 */
#include "Box2DWorld.h"

#include "Box2DBody.h"
#include "Box2DDestructionListener.h"
#include "Box2DFixture.h"
#include "Box2DJoint.h"
#include "Box2DUnits.h"
#include "ContactListener.h"
#include "LumoScheduler.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtDebug>
#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <cmath>

namespace {

// Null for an object that no QML engine knows, so callers test the result.
QQmlContext* rootContextOf(QObject* object) {
    QQmlEngine* engine = qmlEngine(object);
    return engine ? engine->rootContext() : nullptr;
}

} // namespace

Box2DWorld::Box2DWorld(QQuickItem* parent)
    : QQuickItem(parent), m_contactListener(std::make_unique<ContactListener>()),
      m_destructionListener(new Box2DDestructionListener(this)) {
    connect(m_destructionListener, &Box2DDestructionListener::fixtureDestroyed, this,
            &Box2DWorld::fixtureDestroyed);
    // Room for 256 pairs up front, so that usual steps need not grow the vector.
    m_touching.reserve(256);
}

Box2DWorld::~Box2DWorld() {
    // Leaving the scheduler comes first, so that no step is asked of a world being taken apart.
    if (m_scheduler && m_scheduler->contains(this))
        m_scheduler->remove(this);
    if (QQmlContext* context = rootContextOf(this)) {
        // Another world may have taken over the property since; it is cleared only while it still
        // names this one.
        if (context->contextProperty("physicsWorld").value<QObject*>() == this)
            context->setContextProperty("physicsWorld", QVariant::fromValue<QObject*>(nullptr));
    }
    // The bodies cannot live without the world. Each destroys its Box2D body on the way, which also
    // releases the joints attached to it.
    std::vector<Box2DBody*> bodies;
    // The member list is emptied before the walk, so an unregisterBody() call made during a delete
    // finds nothing and cannot shift the vector being walked.
    bodies.swap(m_bodies);
    for (Box2DBody* body : bodies) {
        if (body)
            delete body;
    }
    // Comes after the deletes, which may still have queued bodies through destroyBodyAfterStep().
    for (b2Body* body : m_bodiesToDestroy)
        m_world->DestroyBody(body);
    m_bodiesToDestroy.clear();
    // Joints whose bodies were not ours still refer to Box2D joints that go with the Box2D world.
    std::vector<Box2DJoint*> joints;
    joints.swap(m_joints);
    // Must precede the reset, while the Box2D joints still exist.
    for (Box2DJoint* joint : joints)
        joint->forgetWorld();
    m_world.reset();
}

// True during b2World::Step(), when Box2D allows no body, fixture or joint to be created or
// destroyed. False before the world exists.
bool Box2DWorld::isLocked() const {
    return m_world && m_world->IsLocked();
}

void Box2DWorld::componentComplete() {
    QQuickItem::componentComplete();
    m_completed = true;
    QQmlContext* context = rootContextOf(this);
    if (context)
        context->setContextProperty("physicsWorld", this);

    // Created here and not in the constructor, so that gravity set in QML is already known. It has
    // to exist before findBodies(), because registerBody() ignores bodies while there is no world.
    m_world = std::make_unique<b2World>(b2Vec2(float(m_gravity.x()), float(m_gravity.y())));
    m_world->SetAllowSleeping(true);
    m_world->SetContactListener(m_contactListener.get());
    m_world->SetDestructionListener(m_destructionListener);

    // The search starts at the topmost item, so bodies outside this item's own subtree are found
    // as well.
    QQuickItem* top = this;
    while (top->parentItem())
        top = top->parentItem();
    findBodies(top);

    QObject* scheduler = context ? context->contextProperty("lumoScheduler").value<QObject*>() : nullptr;
    m_scheduler = qobject_cast<LumoScheduler*>(scheduler);
    if (!m_scheduler) {
        qWarning("Box2DWorld: WARNING: Lumo Scheduler was not found in Context Property!");
        return;
    }
    // A world that is not running stays out of the scheduler until setRunning(true) adds it.
    if (m_running)
        m_scheduler->add(this, double(m_timeStep));
}

void Box2DWorld::findBodies(QQuickItem* item) {
    if (auto* body = qobject_cast<Box2DBody*>(item))
        registerBody(body);
    // Bodies may contain further bodies, so the walk goes on below a match.
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        findBodies(child);
}

void Box2DWorld::registerBody(Box2DBody* body) {
    if (!m_world || !body || std::find(m_bodies.begin(), m_bodies.end(), body) != m_bodies.end())
        return;
    // Listed before createInWorld(), so a nested registerBody() for the same body returns early.
    m_bodies.push_back(body);
    body->createInWorld(this);
}

void Box2DWorld::unregisterBody(Box2DBody* body) {
    auto it = std::find(m_bodies.begin(), m_bodies.end(), body);
    if (it == m_bodies.end())
        return;
    // Erasing during syncBodies() would shift later entries: while index 1 of A, B, C is handled,
    // removing A would move C into slot 1 and the walk would miss it. A null keeps the positions
    // until compactBodies().
    if (m_walkingBodies) {
        *it = nullptr;
        m_bodiesNeedCompaction = true;
    } else {
        m_bodies.erase(it);
    }
}

void Box2DWorld::compactBodies() {
    if (!m_bodiesNeedCompaction)
        return;
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), nullptr), m_bodies.end());
    m_bodiesNeedCompaction = false;
}

// For bodies that cannot be destroyed while Box2D is stepping. Queue a body once only, as every
// entry is passed to DestroyBody(), after the next step or in the destructor.
void Box2DWorld::destroyBodyAfterStep(b2Body* body) {
    m_bodiesToDestroy.push_back(body);
}

// The list lets the destructor call forgetWorld() on joints that are still registered; a repeated
// registration is ignored.
void Box2DWorld::registerJoint(Box2DJoint* joint) {
    if (std::find(m_joints.begin(), m_joints.end(), joint) == m_joints.end())
        m_joints.push_back(joint);
}

void Box2DWorld::unregisterJoint(Box2DJoint* joint) {
    m_joints.erase(std::remove(m_joints.begin(), m_joints.end(), joint), m_joints.end());
}

// Call this before a fixture goes away, as queued events and collected pairs hold plain pointers
// to it. Pairs are blanked on both sides and not erased, since reportTouchingContacts() may be
// walking them by index.
void Box2DWorld::forgetFixture(Box2DFixture* fixture) {
    m_contactListener->markDead(fixture);
    for (auto& pair : m_touching) {
        if (pair.first == fixture || pair.second == fixture)
            pair = {nullptr, nullptr};
    }
}

void Box2DWorld::fixtureDestroyed(Box2DFixture* fixture) {
    fixture->releaseFixture();
    forgetFixture(fixture);
}

// --- stepping ---

void Box2DWorld::step(double stepSeconds) {
    if (!m_running || !m_world)
        return;
    // The scale changes the simulated time, not the step rate: 0.02 s at a scale of 0.5 advances
    // the world by 0.01 s.
    m_world->Step(float(stepSeconds) * m_timeScale, m_velocityIterations, m_positionIterations);
    // The world is unlocked again. Destroying a body ends its contacts, and doing so before
    // deliverContacts() lets events queued by that go out in this step.
    for (b2Body* body : m_bodiesToDestroy)
        m_world->DestroyBody(body);
    m_bodiesToDestroy.clear();
    deliverContacts();
    reportTouchingContacts();
    syncBodies();
    emit stepped();
}

void Box2DWorld::deliverContacts() {
    std::vector<ContactEvent>& queue = m_contactListener->queue();
    // Handlers may end or begin contacts (deactivating a body ends its contacts at once); those events
    // are appended to the queue and delivered in this same pass, so no end of contact is lost.
    for (size_t i = 0; i < queue.size(); ++i) {
        // Stops handlers that keep causing new events from holding up the step forever. The events
        // left over are discarded by clear() below.
        if (i == kMaxEventsPerUpdate) {
            qWarning("Box2DWorld: WARNING: contact handlers keep raising events; %zu events were dropped",
                     queue.size() - i);
            break;
        }
        const ContactEvent event = queue[i]; // a copy: handlers may append and move the queue
        if (event.dead)
            continue;
        switch (event.type) {
        case ContactEvent::Begin:
            emit event.fixtureA->beginContact(event.fixtureB, event.normal);
            // Reads the queue entry again, not the copy: the first handler may have removed a
            // fixture, and forgetFixture() marks only the queued event. The normal is negated so
            // that each fixture gets it from its own side.
            if (!queue[i].dead)
                emit event.fixtureB->beginContact(event.fixtureA, -event.normal);
            break;
        case ContactEvent::End:
            emit event.fixtureA->endContact(event.fixtureB);
            if (!queue[i].dead)
                emit event.fixtureB->endContact(event.fixtureA);
            break;
        case ContactEvent::PostSolve:
            emit event.fixtureA->postSolve(event.fixtureB);
            if (!queue[i].dead)
                emit event.fixtureB->postSolve(event.fixtureA);
            break;
        }
    }
    m_contactListener->clear();
}

void Box2DWorld::reportTouchingContacts() {
    // Spares the walk over the contact list when no fixture may be listening.
    if (!Box2DFixture::anyFixtureMayHear(Box2DFixture::ContactChangedSignal))
        return;
    // Collect first: handlers may deactivate or remove bodies, which destroys contacts in the list.
    m_touching.clear();
    for (b2Contact* contact = m_world->GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D also lists contacts whose bounding boxes merely overlap.
        if (!contact->IsTouching())
            continue;
        auto* a = reinterpret_cast<Box2DFixture*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Box2DFixture*>(contact->GetFixtureB()->GetUserData().pointer);
        // One listener is enough to keep the pair, and both fixtures then emit. Fixtures without a
        // Box2DFixture in their user data are left out.
        if (a && b && (a->hearsContactChanged() || b->hearsContactChanged()))
            m_touching.emplace_back(a, b);
    }
    for (size_t i = 0; i < m_touching.size(); ++i) {
        const auto pair = m_touching[i];
        if (!pair.first)
            continue;
        emit pair.first->contactChanged(pair.second);
        // The slot is tested, not the local pair, because the first handler may have led
        // forgetFixture() to blank it.
        if (m_touching[i].first)
            emit pair.second->contactChanged(pair.first);
    }
    m_touching.clear();
}

void Box2DWorld::syncBodies() {
    m_walkingBodies = true;
    // The size is read anew each round, so a body registered during the walk is synced in the same
    // pass, and growth of the vector does no harm.
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        if (Box2DBody* body = m_bodies[i])
            body->syncAfterStep();
    }
    m_walkingBodies = false;
    compactBodies();
}

// Returns the first match in registration order, whatever the stacking on screen. The point is
// converted first: (64, 32) pixels is tested as (2, -1) metres.
Box2DBody* Box2DWorld::bodyAt(const QPointF& point) const {
    const b2Vec2 p = Box2DUnits::toMeters(point);
    for (Box2DBody* body : m_bodies) {
        if (!body || !body->active() || !body->box2DBody())
            continue;
        for (b2Fixture* f = body->box2DBody()->GetFixtureList(); f; f = f->GetNext()) {
            if (f->TestPoint(p))
                return body;
        }
    }
    return nullptr;
}

// --- properties ---

void Box2DWorld::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
    // Before completion the value is only stored, and componentComplete() acts on it.
    if (!m_completed || !m_scheduler)
        return;
    if (running) {
        if (m_scheduler->contains(this))
            m_scheduler->setPaused(this, false);
        else
            m_scheduler->add(this, double(m_timeStep));
    } else if (m_scheduler->contains(this)) {
        // Pausing keeps the scheduler entry, so a later start resumes it instead of adding the
        // world again.
        m_scheduler->setPaused(this, true);
    }
}

void Box2DWorld::setTimeStep(float seconds) {
    if (m_timeStep == seconds)
        return;
    // Written as a negated comparison so that NaN is refused too; infinity falls to the second
    // test.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        qWarning("Box2DWorld: WARNING: timeStep must be a positive number of seconds; %g is ignored",
                 double(seconds));
        return;
    }
    m_timeStep = seconds;
    if (m_scheduler && m_scheduler->contains(this))
        m_scheduler->setUpdateRate(this, double(seconds));
    emit timeStepChanged();
}

void Box2DWorld::setTimeScale(float scale) {
    if (m_timeScale == scale)
        return;
    // Used from the next step on. At 0 the steps still run with no time passing, and stepped() is
    // still emitted.
    m_timeScale = scale;
    emit timeScaleChanged();
}

void Box2DWorld::setVelocityIterations(int iterations) {
    if (m_velocityIterations == iterations)
        return;
    // Read when step() calls Box2D, so a change made in a contact handler counts from the
    // following step.
    m_velocityIterations = iterations;
    emit velocityIterationsChanged();
}

void Box2DWorld::setPositionIterations(int iterations) {
    if (m_positionIterations == iterations)
        return;
    m_positionIterations = iterations;
    emit positionIterationsChanged();
}

void Box2DWorld::setFrameTime(int milliseconds) {
    if (m_frameTime == milliseconds)
        return;
    m_frameTime = milliseconds;
    emit frameTimeChanged();
}

void Box2DWorld::setGravity(const QPointF& gravity) {
    if (std::abs(gravity.x() - m_gravity.x()) <= 1e-12 && std::abs(gravity.y() - m_gravity.y()) <= 1e-12)
        return;
    m_gravity = gravity;
    // Passed on without a y flip: in Box2D's frame (0, -10) pulls down the screen. Before
    // completion the stored value waits for the world to be created.
    if (m_world)
        m_world->SetGravity(b2Vec2(float(gravity.x()), float(gravity.y())));
    emit gravityChanged();
}
