/*
 * Collects a fixture's material and filter in m_def and mirrors later changes into the live Box2D
 * fixture when there is one. Setters may run before that fixture exists; createFixtureInBody()
 * then passes the collected values on. Density, sensor, filter and shape changes are dropped while
 * the world steps, whereas friction and restitution go through at any time. A geometry change
 * replaces the whole fixture, and connection flags keep the question of who listens to the
 * per-step signals cheap.
 */
#include "Box2DFixture.h"

#include "Box2DBody.h"
#include "Box2DWorld.h"

#include <QMetaMethod>
#include <QtDebug>
#include <box2d/b2_body.h>
#include <cmath>

Box2DFixture::Box2DFixture(QQuickItem* parent) : QQuickItem(parent) {
    m_def.friction = 0.2f;
    m_def.restitution = 0.0f;
    // With density 0 the fixture adds no mass to its body.
    m_def.density = 0.0f;
    m_def.filter.categoryBits = Category1;
    m_def.filter.maskBits = All;
    m_def.filter.groupIndex = 0;
}

Box2DFixture::~Box2DFixture() {
    if (!m_body)
        return;
    Box2DWorld* world = m_body->world();
    if (m_fixture) {
        // DestroyFixture ends the fixture's touching contacts, which can call the contact
        // listener. Clearing the user data first leaves no way back from there to this
        // half-destroyed item.
        m_fixture->GetUserData().pointer = 0;
        if (world && !world->isLocked()) {
            m_body->box2DBody()->DestroyFixture(m_fixture);
            m_body->ensureDynamicMass();
        }
        // During a step the Box2D fixture stays with its body, silent, until the body goes.
    }
    // Reached without a Box2D fixture too: an item whose geometry gave no valid shape still has a
    // body that lists it.
    if (world)
        world->forgetFixture(this);
    m_body->fixtureDestroyed(this);
}

namespace {

// The static keeps the signal lookup to one time, as hearsPreSolve() may ask for it again and
// again during a step.
const QMetaMethod& preSolveSignal() {
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Box2DFixture::preSolve);
    return signal;
}

const QMetaMethod& postSolveSignal() {
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Box2DFixture::postSolve);
    return signal;
}

const QMetaMethod& contactChangedSignal() {
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Box2DFixture::contactChanged);
    return signal;
}

} // namespace

int Box2DFixture::s_everConnectedAnywhere = 0;

void Box2DFixture::connectNotify(const QMetaMethod& signal) {
    if (signal == preSolveSignal())
        m_everConnected |= PreSolveSignal;
    else if (signal == postSolveSignal())
        m_everConnected |= PostSolveSignal;
    else if (signal == contactChangedSignal())
        m_everConnected |= ContactChangedSignal;
    // Bits are added and not removed on disconnection. Connecting preSolve and contactChanged
    // gives 1 | 4 = 5, so hears() rejects postSolve at once (5 & 2 = 0) and asks
    // isSignalConnected() only for the other two.
    s_everConnectedAnywhere |= m_everConnected;
    QQuickItem::connectNotify(signal);
}

bool Box2DFixture::hears(PerStepSignal which, const QMetaMethod& signal) const {
    return (m_everConnected & which) && isSignalConnected(signal);
}

bool Box2DFixture::hearsPreSolve() const {
    return hears(PreSolveSignal, preSolveSignal());
}

bool Box2DFixture::hearsPostSolve() const {
    return hears(PostSolveSignal, postSolveSignal());
}

bool Box2DFixture::hearsContactChanged() const {
    return hears(ContactChangedSignal, contactChangedSignal());
}

// With m_body null the destructor returns at once and does not touch the body that is gone.
void Box2DFixture::detachFromBody() {
    m_fixture = nullptr;
    m_body = nullptr;
}

bool Box2DFixture::canChangeFixture(const char* property) const {
    // Without a live fixture the change only reaches m_def, so it is allowed even during a step.
    if (m_fixture && m_body && m_body->world() && m_body->world()->isLocked()) {
        qWarning("Box2DFixture: WARNING: %s cannot change while the world steps; the change is ignored",
                 property);
        return false;
    }
    return true;
}

void Box2DFixture::createFixtureInBody(Box2DBody* body) {
    m_body = body;
    b2Body* b2body = body->box2DBody();
    if (!b2body || m_fixture)
        return;
    const b2Shape* shape = createShape();
    if (!shape)
        return;
    m_def.shape = shape;
    m_def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_fixture = b2body->CreateFixture(&m_def);
    // CreateFixture has cloned the shape, and createShape() may invalidate the original on its
    // next call, so the definition must not keep the pointer.
    m_def.shape = nullptr;
}

bool Box2DFixture::rebuildFixture() {
    if (!m_fixture || !canChangeFixture("the shape"))
        return false;
    // The new shape is built before the old fixture is destroyed, so invalid geometry leaves the
    // old one working.
    const b2Shape* shape = createShape();
    if (!shape)
        return false;
    b2Body* b2body = m_fixture->GetBody();
    // Keep the live filter and material: they were applied to the old fixture through the setters.
    m_def.shape = shape;
    m_def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2body->DestroyFixture(m_fixture);
    m_fixture = b2body->CreateFixture(&m_def);
    m_def.shape = nullptr;
    b2body->ResetMassData();
    m_body->ensureDynamicMass();
    return true;
}

void Box2DFixture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move counts as well, because the shape is placed in the body's frame. Before creation
    // nothing is needed: createShape() reads the geometry later.
    if (m_fixture && newGeometry != oldGeometry)
        onGeometryChanged();
}

void Box2DFixture::setDensity(float density) {
    if (!std::isfinite(density) || density < 0) {
        qWarning("Box2DFixture: WARNING: density must be finite and not negative; %g is ignored",
                 double(density));
        return;
    }
    // Equality is tested first, so writing the current value during a step logs no warning.
    if (m_def.density == density || !canChangeFixture("density"))
        return;
    m_def.density = density;
    if (m_fixture) {
        m_fixture->SetDensity(density);
        // SetDensity only stores the number; the body's mass follows here. A 2 m by 1 m box at
        // density 3 then weighs 6 kg.
        m_fixture->GetBody()->ResetMassData();
        m_body->ensureDynamicMass();
    }
    emit densityChanged();
}

void Box2DFixture::setFriction(float friction) {
    if (m_def.friction == friction)
        return;
    // Contacts that already exist keep the friction they were made with; new ones use this value.
    m_def.friction = friction;
    if (m_fixture)
        m_fixture->SetFriction(friction);
    emit frictionChanged();
}

void Box2DFixture::setRestitution(float restitution) {
    if (m_def.restitution == restitution)
        return;
    m_def.restitution = restitution;
    if (m_fixture)
        m_fixture->SetRestitution(restitution);
    emit restitutionChanged();
}

void Box2DFixture::setSensor(bool sensor) {
    if (m_def.isSensor == sensor || !canChangeFixture("sensor"))
        return;
    m_def.isSensor = sensor;
    if (m_fixture)
        m_fixture->SetSensor(sensor);
    emit sensorChanged();
}

void Box2DFixture::applyFilter() {
    if (!m_fixture)
        return;
    b2Filter filter = m_fixture->GetFilterData();
    filter.categoryBits = m_def.filter.categoryBits;
    filter.maskBits = m_def.filter.maskBits;
    filter.groupIndex = m_def.filter.groupIndex;
    m_fixture->SetFilterData(filter);
}

void Box2DFixture::setCategories(CategoryFlags categories) {
    const auto bits = uint16(int(categories) & 0xFFFF);
    if (m_def.filter.categoryBits == bits || !canChangeFixture("categories"))
        return;
    m_def.filter.categoryBits = bits;
    applyFilter();
    emit categoriesChanged();
}

void Box2DFixture::setCollidesWith(CategoryFlags mask) {
    const auto bits = uint16(int(mask) & 0xFFFF);
    if (m_def.filter.maskBits == bits || !canChangeFixture("collidesWith"))
        return;
    m_def.filter.maskBits = bits;
    applyFilter();
    emit collidesWithChanged();
}

void Box2DFixture::setGroupIndex(int groupIndex) {
    // Box2D stores 16 bits, so the comparison uses the narrowed value: 65537 becomes 1 and changes
    // nothing if the index is already 1.
    const auto index = int16(groupIndex);
    if (m_def.filter.groupIndex == index || !canChangeFixture("groupIndex"))
        return;
    m_def.filter.groupIndex = index;
    applyFilter();
    emit groupIndexChanged();
}
