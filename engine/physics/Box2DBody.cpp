/*
 * Ties an item, or the target item it drives, to a b2Body and keeps their poses in agreement. The
 * body registers with the world on completion; createInWorld stores the world and createBody
 * builds the b2Body from the stored properties, then its fixtures. syncAfterStep writes the
 * simulated pose to the item or target, or moves the body where the game has moved the target, and
 * m_synchronizing keeps its writes from coming back as moves by the game. Setters keep their value
 * in a member, so they also work before the b2Body exists, and canChangeBody turns away changes
 * that Box2D does not accept inside a step.
 */
#include "Box2DBody.h"

#include "Box2DFixture.h"
#include "Box2DUnits.h"
#include "Box2DWorld.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtDebug>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <cmath>

namespace {

// Poses closer than this (pixels, degrees) to the simulation are left alone.
constexpr qreal kPoseTolerance = 0.001;
// Values closer than this count as unchanged.
constexpr qreal kChangeTolerance = 1e-12;

bool samePoint(const QPointF& a, const QPointF& b) {
    return std::abs(a.x() - b.x()) <= kChangeTolerance && std::abs(a.y() - b.y()) <= kChangeTolerance;
}

} // namespace

Box2DBody::Box2DBody(QQuickItem* parent) : QQuickItem(parent) {
    // Box2D turns a body about its origin, which corresponds to the item's position, so the item
    // has to turn about its top-left corner as well.
    setTransformOrigin(TopLeft);
    connect(this, &QQuickItem::xChanged, this, &Box2DBody::onPositionChanged);
    connect(this, &QQuickItem::yChanged, this, &Box2DBody::onPositionChanged);
    connect(this, &QQuickItem::rotationChanged, this, &Box2DBody::onRotationChanged);
}

Box2DBody::~Box2DBody() {
    b2World* b2world = m_world ? m_world->box2DWorld() : nullptr;
    if (m_body && b2world) {
        if (m_world->isLocked()) {
            // Box2D cannot destroy a body inside its step: silence the fixtures now and let the world
            // destroy the body when the step is over.
            for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
                auto* fixture = reinterpret_cast<Box2DFixture*>(f->GetUserData().pointer);
                // The pointer is cleared because the b2Fixture lives on until the step is over,
                // while the object it points to may be gone by then.
                f->GetUserData().pointer = 0;
                if (fixture) {
                    m_world->forgetFixture(fixture);
                    fixture->releaseFixture();
                }
            }
            m_world->destroyBodyAfterStep(m_body);
        } else {
            // Box2D ends the contacts and reports every fixture to the world's destruction listener.
            b2world->DestroyBody(m_body);
        }
    }
    m_body = nullptr;
    // The fixture objects are not deleted here, so each is told to let go of this body before the
    // list is dropped.
    for (Box2DFixture* fixture : std::as_const(m_fixtures))
        fixture->detachFromBody();
    m_fixtures.clear();
    if (m_world)
        m_world->unregisterBody(this);
}

// Without a b2Body a change touches only stored values and is allowed even while the world steps.
// property is used for the warning alone.
bool Box2DBody::canChangeBody(const char* property) const {
    if (m_body && m_world && m_world->isLocked()) {
        qWarning("Box2DBody: WARNING: %s cannot change while the world steps; the change is ignored",
                 property);
        return false;
    }
    return true;
}

// With a target the item's own position is an offset: (5, 0) with the target at (100, 40) gives
// (105, 40). The offset does not turn with the target.
QPointF Box2DBody::effectivePosition() const {
    return m_target ? position() + m_target->position() : position();
}

qreal Box2DBody::effectiveRotation() const {
    return m_target ? rotation() + m_target->rotation() : rotation();
}

void Box2DBody::componentComplete() {
    QQuickItem::componentComplete();
    // The world came before completion and is already stored, so the body is made now and no
    // lookup is needed.
    if (m_creationPending) {
        createBody();
        return;
    }
    QQmlContext* context = qmlContext(this);
    QQmlEngine* engine = context ? context->engine() : nullptr;
    Box2DWorld* world = nullptr;
    if (engine)
        world = qobject_cast<Box2DWorld*>(
            engine->rootContext()->contextProperty("physicsWorld").value<QObject*>());
    if (world) {
        world->registerBody(this);
    } else {
        // A World completing later in the same load finds this body; complain only if none does.
        QMetaObject::invokeMethod(this, "reportMissingWorld", Qt::QueuedConnection);
    }
}

void Box2DBody::reportMissingWorld() {
    if (!m_world)
        qWarning("Box2DBody: WARNING: no World found; the body stays out of the simulation until a World "
                 "completes");
}

void Box2DBody::createInWorld(Box2DWorld* world) {
    m_world = world;
    // Until completion QML may still be assigning properties, and createBody copies them, so the
    // creation waits for componentComplete.
    if (!isComponentComplete()) {
        m_creationPending = true;
        return;
    }
    createBody();
}

void Box2DBody::createBody() {
    b2World* b2world = m_world ? m_world->box2DWorld() : nullptr;
    // A body that already exists is kept, so a repeated call makes no second one.
    if (!b2world || m_body)
        return;
    if (m_world->isLocked()) {
        qWarning("Box2DBody: WARNING: a body cannot be created while the world steps");
        return;
    }
    b2BodyDef def;
    def.type = b2BodyType(m_bodyType);
    def.position = Box2DUnits::toMeters(effectivePosition());
    def.angle = Box2DUnits::toRadians(effectiveRotation());
    // Velocities set before the body existed take effect here, as the body's starting speed.
    def.linearVelocity = Box2DUnits::toMeters(m_linearVelocity);
    def.angularVelocity = m_angularVelocity;
    def.linearDamping = float(m_linearDamping);
    def.angularDamping = float(m_angularDamping);
    def.allowSleep = m_sleepingAllowed;
    def.awake = true;
    def.fixedRotation = m_fixedRotation;
    def.bullet = m_bullet;
    def.enabled = m_active;
    def.gravityScale = m_gravityScale;
    m_body = b2world->CreateBody(&def);
    m_creationPending = false;
    // Marks the starting position as handled, so onPositionChanged does not teleport the body to
    // where it already is.
    m_lastOwnPosition = position();
    // The body starts where the target is: that pose counts as seen, so the first step's motion is
    // written to the target rather than mistaken for a move by the game.
    if (m_target) {
        m_lastTargetPosition = m_target->position();
        m_lastTargetRotation = m_target->rotation();
        m_lastTargetRotationInitialized = true;
    }
    // Fixtures collected before the body existed are made now. The mass check has to follow,
    // because Box2D computes the mass from the fixtures.
    for (Box2DFixture* fixture : std::as_const(m_fixtures))
        fixture->createFixtureInBody(this);
    ensureDynamicMass();
    emit bodyCreated();
}

// A dynamic body whose fixtures have no density ends up with mass 0. It gets 1 kg at its local
// center so that forces can move it; the inertia of 0 means that torques do not turn it. A mass
// above 0 is left alone.
void Box2DBody::ensureDynamicMass() {
    if (!m_body || m_body->GetType() != b2_dynamicBody || m_body->GetMass() > 0)
        return;
    b2MassData mass;
    mass.mass = 1.0f;
    mass.center = m_body->GetLocalCenter();
    mass.I = 0.0f;
    m_body->SetMassData(&mass);
}

void Box2DBody::syncAfterStep() {
    if (!m_body)
        return;
    // The setPosition and setRotation calls below emit change signals that reach onPositionChanged
    // and onRotationChanged. Without this guard those would teleport the body in the middle of the
    // update, for instance after x but before y.
    m_synchronizing = true;
    const bool awake = m_body->IsAwake();
    if (awake != m_isAwake) {
        m_isAwake = awake;
        emit isAwakeChanged();
    }
    if (m_active) {
        const b2Vec2& p = m_body->GetPosition();
        const qreal px = qreal(p.x * Box2DUnits::pixelsPerMeter);
        // Box2D's y axis points up and the item's points down. At 32 pixels per meter, for
        // example, a body at y = -2 would be at 64 pixels.
        const qreal py = qreal(p.y * -Box2DUnits::pixelsPerMeter);
        const qreal pa = Box2DUnits::toDegrees(m_body->GetAngle());
        const QPointF e = effectivePosition();
        // A body of fixed rotation takes its own angle here, so turned stays false: its target may
        // turn freely, without turning the body and without being turned back.
        const qreal ia = (m_target && m_fixedRotation) ? pa : effectiveRotation();
        const bool moved = std::abs(e.x() - px) > kPoseTolerance || std::abs(e.y() - py) > kPoseTolerance;
        const bool turned = std::abs(ia - pa) > kPoseTolerance;

        // In this mode the pose goes one way only, from the item to the body.
        if (m_collisionTestingOnlyMode) {
            if (moved || turned)
                teleport(Box2DUnits::toMeters(e), Box2DUnits::toRadians(ia));
            // The body only follows its item: whatever speed the step gave it (gravity on a dynamic
            // body) is dropped, or it would keep growing while the body stands still.
            m_body->SetLinearVelocity(b2Vec2_zero);
            m_body->SetAngularVelocity(0);
        } else {
            if (moved) {
                if (!m_target) {
                    // Without a target the simulation leads, and the item takes over the body's
                    // position.
                    setPosition(QPointF(px, py));
                    m_lastOwnPosition = position();
                } else if (samePoint(m_target->position(), m_lastTargetPosition)) {
                    // Takes the own offset off again: a body at 105 with an own x of 5 puts the
                    // target at 100. The recorded value is what the next step compares with, to
                    // tell whether the game has moved the target since.
                    m_lastTargetPosition = QPointF(px - x(), py - y());
                    m_target->setPosition(m_lastTargetPosition);
                } else {
                    // The game moved the target since the last step: the target wins.
                    m_lastTargetPosition = m_target->position();
                    teleport(Box2DUnits::toMeters(e), m_body->GetAngle());
                }
            }
            if (turned) {
                if (!m_target) {
                    setRotation(pa);
                } else if (m_lastTargetRotationInitialized &&
                           std::abs(m_lastTargetRotation - m_target->rotation()) <= kChangeTolerance) {
                    m_lastTargetRotation = pa - rotation();
                    m_target->setRotation(m_lastTargetRotation);
                } else {
                    // Either the game turned the target since the last step or no rotation had
                    // been recorded yet. The target wins, and its angle becomes the reference for
                    // the next step.
                    m_lastTargetRotation = m_target->rotation();
                    m_lastTargetRotationInitialized = true;
                    teleport(m_body->GetPosition(), Box2DUnits::toRadians(ia));
                }
            }
        }

        // Box2D by default clears forces at the end of a step, so the lasting force and torque are
        // applied again each time and act in the next step. The force is given in the body's own
        // axes; GetWorldVector turns it along with the body.
        if (m_bodyType == Dynamic) {
            if (!m_force.isNull())
                m_body->ApplyForceToCenter(m_body->GetWorldVector(Box2DUnits::toBox2DAxes(m_force)), true);
            // The sign changes because item angles grow clockwise and Box2D's counterclockwise.
            if (m_torque != 0)
                m_body->ApplyTorque(-m_torque, true);
        }
    }
    storeLinearVelocity(Box2DUnits::toPixels(m_body->GetLinearVelocity()));
    storeAngularVelocity(m_body->GetAngularVelocity());
    m_synchronizing = false;
}

// Needs an existing m_body, which the callers check.
void Box2DBody::teleport(const b2Vec2& position, float angle) {
    m_body->SetTransform(position, angle);
    // A body put somewhere new by the game must not sleep there: it would hang in the air and keep
    // the contacts of its old place.
    if (m_body->GetType() != b2_staticBody)
        m_body->SetAwake(true);
}

void Box2DBody::placeBodyAtItem() {
    if (m_body)
        teleport(Box2DUnits::toMeters(effectivePosition()), Box2DUnits::toRadians(effectiveRotation()));
}

void Box2DBody::onPositionChanged() {
    // Skips what is no move by the game: writes made by syncAfterStep, and a position the body
    // already has.
    if (m_synchronizing || !m_body || samePoint(position(), m_lastOwnPosition))
        return;
    if (!canChangeBody("the position")) // the next synchronisation puts the item back
        return;
    m_lastOwnPosition = position();
    // The angle comes from the body and not the item, so that a move leaves the simulated rotation
    // untouched.
    teleport(Box2DUnits::toMeters(effectivePosition()), m_body->GetAngle());
}

void Box2DBody::onRotationChanged() {
    if (m_synchronizing || !m_body || !canChangeBody("the rotation"))
        return;
    teleport(m_body->GetPosition(), Box2DUnits::toRadians(effectiveRotation()));
}

void Box2DBody::onTargetDestroyed() {
    // The guarded pointer is already null here, so setTarget would see no change.
    m_target = nullptr;
    emit targetChanged();
}

// --- fixtures ---

QQmlListProperty<Box2DFixture> Box2DBody::fixtures() {
    // The last argument stands where a clear function would go: QML can add fixtures to the list
    // but not empty it.
    return QQmlListProperty<Box2DFixture>(this, nullptr, &Box2DBody::appendFixture, &Box2DBody::fixtureCount,
                                          &Box2DBody::fixtureAt, nullptr);
}

void Box2DBody::appendFixture(QQmlListProperty<Box2DFixture>* list, Box2DFixture* fixture) {
    auto* body = static_cast<Box2DBody*>(list->object);
    // Each fixture is listed once at most, so createBody makes it only once.
    if (!fixture || body->m_fixtures.contains(fixture))
        return;
    fixture->setParentItem(body);
    fixture->attachToBody(body);
    body->m_fixtures.append(fixture);
}

qsizetype Box2DBody::fixtureCount(QQmlListProperty<Box2DFixture>* list) {
    return static_cast<Box2DBody*>(list->object)->m_fixtures.size();
}

Box2DFixture* Box2DBody::fixtureAt(QQmlListProperty<Box2DFixture>* list, qsizetype index) {
    // An index outside the list gives null.
    return static_cast<Box2DBody*>(list->object)->m_fixtures.value(index);
}

// Takes the pointer out of the list, which createBody and the destructor walk through.
void Box2DBody::fixtureDestroyed(Box2DFixture* fixture) {
    m_fixtures.removeAll(fixture);
}

// --- properties ---

void Box2DBody::setLinearDamping(qreal damping) {
    if (m_linearDamping == damping)
        return;
    m_linearDamping = damping;
    // Box2D keeps the damping as a plain number and takes it during a step too, so no
    // canChangeBody check is needed here, unlike in setBodyType.
    if (m_body)
        m_body->SetLinearDamping(float(damping));
    emit linearDampingChanged();
}

void Box2DBody::setAngularDamping(qreal damping) {
    if (m_angularDamping == damping)
        return;
    m_angularDamping = damping;
    if (m_body)
        m_body->SetAngularDamping(float(damping));
    emit angularDampingChanged();
}

void Box2DBody::setBodyType(BodyType type) {
    // The comparison comes first, so setting the same value during a step gives no warning.
    if (m_bodyType == type || !canChangeBody("bodyType"))
        return;
    m_bodyType = type;
    if (m_body) {
        // SetType computes the mass anew from the fixtures, which loses the substitute mass of a
        // body without density, so it is put back afterwards. SetFixedRotation has the same effect
        // and gets the same treatment.
        m_body->SetType(b2BodyType(type));
        ensureDynamicMass();
    }
    emit bodyTypeChanged();
}

void Box2DBody::setBullet(bool bullet) {
    if (m_bullet == bullet)
        return;
    m_bullet = bullet;
    if (m_body)
        m_body->SetBullet(bullet);
    emit bulletChanged();
}

void Box2DBody::setSleepingAllowed(bool allowed) {
    if (m_sleepingAllowed == allowed)
        return;
    m_sleepingAllowed = allowed;
    if (m_body)
        m_body->SetSleepingAllowed(allowed); // clearing it also wakes the body
    emit sleepingAllowedChanged();
}

void Box2DBody::setFixedRotation(bool fixed) {
    if (m_fixedRotation == fixed || !canChangeBody("fixedRotation"))
        return;
    m_fixedRotation = fixed;
    if (m_body) {
        m_body->SetFixedRotation(fixed);
        ensureDynamicMass();
    }
    emit fixedRotationChanged();
}

void Box2DBody::setActive(bool active) {
    if (m_active == active || !canChangeBody("active"))
        return;
    m_active = active;
    // Disabling ends the body's contacts at once; their end events are delivered after the next step
    // (or in the delivery pass that is running now).
    if (m_body)
        m_body->SetEnabled(active);
    emit activeChanged();
    // syncAfterStep leaves the pose alone while the body is inactive, so a target moved in the
    // meantime is taken up here, without waiting for the next step.
    if (active)
        syncAfterStep();
}

void Box2DBody::connectNotify(const QMetaMethod& signal) {
    static const QMetaMethod linear = QMetaMethod::fromSignal(&Box2DBody::linearVelocityChanged);
    static const QMetaMethod angular = QMetaMethod::fromSignal(&Box2DBody::angularVelocityChanged);
    // The flags are set but not cleared again, so once a signal has had a listener it goes out on
    // every later change.
    if (signal == linear)
        m_linearVelocityHeard = true;
    else if (signal == angular)
        m_angularVelocityHeard = true;
    QQuickItem::connectNotify(signal);
}

// The simulation's velocities after a step. The value is always stored; the change signal goes out
// once something has connected to it (a later binding reads the current value when it is made).
void Box2DBody::storeLinearVelocity(const QPointF& pixelsPerSecond) {
    if (samePoint(m_linearVelocity, pixelsPerSecond))
        return;
    m_linearVelocity = pixelsPerSecond;
    if (m_linearVelocityHeard)
        emit linearVelocityChanged();
}

void Box2DBody::storeAngularVelocity(float radiansPerSecond) {
    if (m_angularVelocity == radiansPerSecond)
        return;
    m_angularVelocity = radiansPerSecond;
    if (m_angularVelocityHeard)
        emit angularVelocityChanged();
}

void Box2DBody::setLinearVelocity(const QPointF& pixelsPerSecond) {
    if (samePoint(m_linearVelocity, pixelsPerSecond))
        return;
    // Unlike in storeLinearVelocity, the signal goes out whether or not it was heard before. After
    // the next step the stored value is replaced by the simulated one.
    m_linearVelocity = pixelsPerSecond;
    if (m_body)
        m_body->SetLinearVelocity(Box2DUnits::toMeters(pixelsPerSecond)); // wakes; ignored when static
    emit linearVelocityChanged();
}

void Box2DBody::setAngularVelocity(float radiansPerSecond) {
    if (m_angularVelocity == radiansPerSecond)
        return;
    m_angularVelocity = radiansPerSecond;
    if (m_body)
        m_body->SetAngularVelocity(radiansPerSecond);
    emit angularVelocityChanged();
}

void Box2DBody::setTarget(QQuickItem* target) {
    if (m_target == target)
        return;
    // The old target has to be disconnected, or its later destruction would run onTargetDestroyed
    // and clear the new target.
    if (m_target && !disconnect(m_target, &QObject::destroyed, this, &Box2DBody::onTargetDestroyed))
        qWarning() << "Box2DBody: WARNING: disconnecting the old target" << m_target.data()
                   << "from its destroyed signal failed";
    if (target)
        connect(target, &QObject::destroyed, this, &Box2DBody::onTargetDestroyed);
    m_target = target;
    emit targetChanged();
}

void Box2DBody::setCollisionTestingOnlyMode(bool on) {
    // Switching the mode on sets only a flag and may happen during a step. Switching it off moves
    // the body, so it has to wait until the step is over.
    if (m_collisionTestingOnlyMode == on || (!on && !canChangeBody("collisionTestingOnlyMode")))
        return;
    m_collisionTestingOnlyMode = on;
    // From now on the simulation leads again, so the body starts from the pose its item has at
    // this moment.
    if (!on)
        placeBodyAtItem();
    emit collisionTestingOnlyModeChanged();
}

void Box2DBody::setForce(const QPointF& force) {
    if (samePoint(m_force, force))
        return;
    // Only stored here; syncAfterStep applies it to a dynamic body, as it does the torque.
    m_force = force;
    emit forceChanged();
}

void Box2DBody::setTorque(float torque) {
    if (m_torque == torque)
        return;
    m_torque = torque;
    emit torqueChanged();
}

void Box2DBody::setGravityScale(float scale) {
    if (m_gravityScale == scale)
        return;
    m_gravityScale = scale;
    // Does not wake the body: a sleeping one feels the new scale once something else wakes it.
    if (m_body)
        m_body->SetGravityScale(scale);
    emit gravityScaleChanged();
}

// --- methods ---

void Box2DBody::applyForce(const QPointF& force, const QPointF& point) {
    // point is a place in the world, not relative to the body. A force that passes beside the
    // center of mass also turns the body, and the last argument wakes a sleeping one.
    if (m_body && m_bodyType == Dynamic)
        m_body->ApplyForce(Box2DUnits::toMeters(force), Box2DUnits::toMeters(point), true);
}

void Box2DBody::applyLinearImpulse(const QPointF& impulse, const QPointF& point) {
    // An impulse changes the velocity at once, where a force needs a step to act.
    if (m_body && m_bodyType == Dynamic)
        m_body->ApplyLinearImpulse(Box2DUnits::toMeters(impulse), Box2DUnits::toMeters(point), true);
}

void Box2DBody::applyTorque(qreal torque) {
    // Negated as in syncAfterStep, so that a positive torque turns the item clockwise.
    if (m_body && m_bodyType == Dynamic)
        m_body->ApplyTorque(-float(torque), true);
}

QPointF Box2DBody::getWorldCenter() const {
    // Without a body the result is (0, 0), which a body's real center can also be.
    return m_body ? Box2DUnits::toPixels(m_body->GetWorldCenter()) : QPointF();
}

QPointF Box2DBody::getWorldVector(const QPointF& localVector) const {
    if (!m_body)
        return QPointF();
    // The vector is a direction, so only the body's rotation matters here and not its position.
    return Box2DUnits::toItemAxes(m_body->GetWorldVector(Box2DUnits::toBox2DAxes(localVector)));
}
