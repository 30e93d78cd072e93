#pragma once

#include "Box2DWorld.h"

#include <QPointF>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QVector>

class b2Body;
struct b2Vec2;
class Box2DFixture;

// One Box2D rigid body (QML "Body"). Its fixtures give it shape; it follows its target item (in
// practice an entity) in both directions: the simulation's result is written to the target after each
// step, and a move of the target by the game between steps moves the Box2D body instead. Without a
// target the body item itself is moved. The body's own position and rotation are an offset to the
// target's (pixels, degrees clockwise); positions are in the coordinate space of the target's parent.
//
// Units: linearVelocity in pixels per second (y down); angularVelocity in radians per second,
// counter-clockwise positive; force in the body's own axes, y down, not scaled (newtons); torque
// positive turns clockwise on screen, not scaled. The Box2D body is owned by the Box2D world and
// destroyed with this item; the fixture items are children of this item.
class Box2DBody : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(qreal linearDamping READ linearDamping WRITE setLinearDamping NOTIFY linearDampingChanged)
    Q_PROPERTY(qreal angularDamping READ angularDamping WRITE setAngularDamping NOTIFY angularDampingChanged)
    Q_PROPERTY(BodyType bodyType READ bodyType WRITE setBodyType NOTIFY bodyTypeChanged)
    Q_PROPERTY(bool bullet READ isBullet WRITE setBullet NOTIFY bulletChanged)
    Q_PROPERTY(
        bool sleepingAllowed READ sleepingAllowed WRITE setSleepingAllowed NOTIFY sleepingAllowedChanged)
    Q_PROPERTY(bool fixedRotation READ fixedRotation WRITE setFixedRotation NOTIFY fixedRotationChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(
        QPointF linearVelocity READ linearVelocity WRITE setLinearVelocity NOTIFY linearVelocityChanged)
    Q_PROPERTY(
        float angularVelocity READ angularVelocity WRITE setAngularVelocity NOTIFY angularVelocityChanged)
    Q_PROPERTY(QQmlListProperty<Box2DFixture> fixtures READ fixtures)
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool collisionTestingOnlyMode READ collisionTestingOnlyMode WRITE setCollisionTestingOnlyMode
                   NOTIFY collisionTestingOnlyModeChanged)
    Q_PROPERTY(QPointF force READ force WRITE setForce NOTIFY forceChanged)
    Q_PROPERTY(float torque READ torque WRITE setTorque NOTIFY torqueChanged)
    Q_PROPERTY(float gravityScale READ gravityScale WRITE setGravityScale NOTIFY gravityScaleChanged)
    Q_PROPERTY(bool isAwake READ isAwake NOTIFY isAwakeChanged)
public:
    enum BodyType { Static = 0, Kinematic = 1, Dynamic = 2 };
    Q_ENUM(BodyType)

    explicit Box2DBody(QQuickItem* parent = nullptr);
    ~Box2DBody() override;

    qreal linearDamping() const { return m_linearDamping; }
    void setLinearDamping(qreal damping);
    qreal angularDamping() const { return m_angularDamping; }
    void setAngularDamping(qreal damping);
    BodyType bodyType() const { return m_bodyType; }
    void setBodyType(BodyType type);
    bool isBullet() const { return m_bullet; }
    void setBullet(bool bullet);
    bool sleepingAllowed() const { return m_sleepingAllowed; }
    void setSleepingAllowed(bool allowed);
    bool fixedRotation() const { return m_fixedRotation; }
    void setFixedRotation(bool fixed);
    bool active() const { return m_active; }
    void setActive(bool active);
    QPointF linearVelocity() const { return m_linearVelocity; }
    void setLinearVelocity(const QPointF& pixelsPerSecond);
    float angularVelocity() const { return m_angularVelocity; }
    void setAngularVelocity(float radiansPerSecond);
    QQmlListProperty<Box2DFixture> fixtures();
    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    bool collisionTestingOnlyMode() const { return m_collisionTestingOnlyMode; }
    void setCollisionTestingOnlyMode(bool on);
    QPointF force() const { return m_force; }
    void setForce(const QPointF& force);
    float torque() const { return m_torque; }
    void setTorque(float torque);
    float gravityScale() const { return m_gravityScale; }
    void setGravityScale(float scale);
    bool isAwake() const { return m_isAwake; }

    // Forces, impulses and points in item pixels and axes (world frame). Dynamic bodies only.
    Q_INVOKABLE void applyForce(const QPointF& force, const QPointF& point);
    Q_INVOKABLE void applyLinearImpulse(const QPointF& impulse, const QPointF& point);
    Q_INVOKABLE void applyTorque(qreal torque);
    Q_INVOKABLE QPointF getWorldCenter() const;
    Q_INVOKABLE QPointF getWorldVector(const QPointF& localVector) const;

    // --- used by the world, the fixtures and the joints ---
    // Creates the Box2D body in the world's Box2D world, or once this item has completed.
    void createInWorld(Box2DWorld* world);
    // Brings item and Box2D body in line after a step.
    void syncAfterStep();
    b2Body* box2DBody() const { return m_body; }
    Box2DWorld* world() const { return m_world; }
    const QVector<Box2DFixture*>& fixtureList() const { return m_fixtures; }
    void fixtureDestroyed(Box2DFixture* fixture);
    // Box2D gives a dynamic body without density no mass, and gravity then has no hold on it; such a
    // body gets a mass of 1 kg (no rotational inertia), as dynamic bodies always had. Called whenever
    // Box2D recomputed the mass.
    void ensureDynamicMass();

signals:
    void linearDampingChanged();
    void angularDampingChanged();
    void bodyTypeChanged();
    void bulletChanged();
    void sleepingAllowedChanged();
    void fixedRotationChanged();
    void activeChanged();
    void linearVelocityChanged();
    void angularVelocityChanged();
    void targetChanged();
    void collisionTestingOnlyModeChanged();
    void forceChanged();
    void torqueChanged();
    void gravityScaleChanged();
    void isAwakeChanged();
    void bodyCreated();

protected:
    void componentComplete() override;
    // Notes connections to the velocity signals, which would otherwise be emitted at every step for
    // every moving body whether anything listens or not.
    void connectNotify(const QMetaMethod& signal) override;

private slots:
    void onPositionChanged();
    void onRotationChanged();
    void onTargetDestroyed();
    void reportMissingWorld();

private:
    void createBody();
    // False (with a log line naming the property) while the world steps.
    bool canChangeBody(const char* property) const;
    // The pose the Box2D body takes: the body item's own position and rotation plus its target's.
    // Deliberately the effective rotation, not the body item's own alone: a body whose target is
    // turned (a collider in a rotated entity) must turn with it, or its fixtures would stand upright
    // while the entity is drawn turned.
    QPointF effectivePosition() const;
    qreal effectiveRotation() const;
    void placeBodyAtItem();
    // Moves the Box2D body (metres, radians) and wakes it.
    void teleport(const b2Vec2& position, float angle);
    void storeLinearVelocity(const QPointF& pixelsPerSecond);
    void storeAngularVelocity(float radiansPerSecond);

    static void appendFixture(QQmlListProperty<Box2DFixture>* list, Box2DFixture* fixture);
    static qsizetype fixtureCount(QQmlListProperty<Box2DFixture>* list);
    static Box2DFixture* fixtureAt(QQmlListProperty<Box2DFixture>* list, qsizetype index);

    qreal m_linearDamping = 0;
    qreal m_angularDamping = 0;
    BodyType m_bodyType = Dynamic;
    bool m_bullet = false;
    bool m_sleepingAllowed = true;
    bool m_fixedRotation = false;
    bool m_active = true;
    QPointF m_linearVelocity;
    float m_angularVelocity = 0;
    QPointer<QQuickItem> m_target;
    bool m_collisionTestingOnlyMode = false;
    QPointF m_force;
    float m_torque = 0;
    float m_gravityScale = 1.0f;
    bool m_isAwake = false;
    bool m_linearVelocityHeard = false;  // linearVelocityChanged was connected at least once
    bool m_angularVelocityHeard = false; // angularVelocityChanged was connected at least once

    QVector<Box2DFixture*> m_fixtures; // children of this item; removed when destroyed
    b2Body* m_body = nullptr;          // owned by the Box2D world
    QPointer<Box2DWorld> m_world;
    bool m_creationPending = false;
    bool m_synchronizing = false;
    QPointF m_lastOwnPosition;    // to tell real moves of this item from repeated notifications
    QPointF m_lastTargetPosition; // last target position written or seen
    qreal m_lastTargetRotation = 0;
    bool m_lastTargetRotationInitialized = false;
};
