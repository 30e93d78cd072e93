#pragma once

#include "ISchedulable.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <memory>
#include <utility>
#include <vector>

class b2Body;
class b2World;
class Box2DBody;
class Box2DDestructionListener;
class Box2DFixture;
class Box2DJoint;
class ContactListener;
class LumoScheduler;

Q_MOC_INCLUDE("Box2DBody.h")
// The physics world (QML "World"). Owns one Box2D world, created when the item completes, and steps
// it through the engine's LumoScheduler (found as the root context property "lumoScheduler") every
// timeStep seconds. Contact callbacks are queued during a step and delivered after it as signals on
// the fixtures; then every registered body brings its item in line with the simulation.
//
// Units: gravity is in Box2D's frame (metres per second squared, y up); positions given to bodyAt
// are item pixels (y down). One world per QML engine: it publishes itself as "physicsWorld".
// The world does not own the body items, but deletes the registered ones when it is destroyed,
// because they cannot live without it.
class Box2DWorld : public QQuickItem, public ISchedulable {
    Q_OBJECT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(float timeStep READ timeStep WRITE setTimeStep NOTIFY timeStepChanged)
    Q_PROPERTY(float timeScale READ timeScale WRITE setTimeScale NOTIFY timeScaleChanged)
    Q_PROPERTY(int velocityIterations READ velocityIterations WRITE setVelocityIterations NOTIFY
                   velocityIterationsChanged)
    Q_PROPERTY(int positionIterations READ positionIterations WRITE setPositionIterations NOTIFY
                   positionIterationsChanged)
    Q_PROPERTY(int frameTime READ frameTime WRITE setFrameTime NOTIFY frameTimeChanged)
    Q_PROPERTY(QPointF gravity READ gravity WRITE setGravity NOTIFY gravityChanged)
public:
    explicit Box2DWorld(QQuickItem* parent = nullptr);
    ~Box2DWorld() override;

    bool running() const { return m_running; }
    void setRunning(bool running);
    float timeStep() const { return m_timeStep; } // seconds
    void setTimeStep(float seconds);
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float scale);
    int velocityIterations() const { return m_velocityIterations; }
    void setVelocityIterations(int iterations);
    int positionIterations() const { return m_positionIterations; }
    void setPositionIterations(int iterations);
    int frameTime() const { return m_frameTime; } // milliseconds; informational only
    void setFrameTime(int milliseconds);
    QPointF gravity() const { return m_gravity; }
    void setGravity(const QPointF& gravity);

    // The registered body whose fixtures contain the point (item pixels), in registration order;
    // inactive bodies are skipped. Null when none.
    Q_INVOKABLE Box2DBody* bodyAt(const QPointF& point) const;

    // ISchedulable: one update of stepSeconds (scaled by timeScale).
    void step(double stepSeconds) override;

    // --- used by bodies, fixtures and joints ---
    b2World* box2DWorld() const { return m_world.get(); }
    // True while Box2D steps; Box2D objects must then not be created, destroyed or reconfigured.
    bool isLocked() const;
    void registerBody(Box2DBody* body);
    void unregisterBody(Box2DBody* body);
    // Destroys a Box2D body whose item went away during a step, once the step is over.
    void destroyBodyAfterStep(b2Body* body);
    // Drops every pending contact event and touching pair of a fixture that goes away.
    void forgetFixture(Box2DFixture* fixture);
    void registerJoint(Box2DJoint* joint);
    void unregisterJoint(Box2DJoint* joint);
    const std::vector<Box2DBody*>& bodies() const { return m_bodies; }

    // Upper bound of contact events delivered in one update (events raised by handlers included).
    static constexpr size_t kMaxEventsPerUpdate = 100000;

signals:
    void runningChanged();
    void timeStepChanged();
    void timeScaleChanged();
    void velocityIterationsChanged();
    void positionIterationsChanged();
    void frameTimeChanged();
    void gravityChanged();
    void stepped();

protected:
    void componentComplete() override;

private slots:
    void fixtureDestroyed(Box2DFixture* fixture);

private:
    void findBodies(QQuickItem* item);
    void deliverContacts();
    void reportTouchingContacts();
    void syncBodies();
    void compactBodies();

    bool m_running = true;
    float m_timeStep = 1.0f / 60.0f;
    float m_timeScale = 1.0f;
    int m_velocityIterations = 5;
    int m_positionIterations = 5;
    int m_frameTime = 16;
    QPointF m_gravity{0, -10};

    std::unique_ptr<ContactListener> m_contactListener;
    Box2DDestructionListener* m_destructionListener; // child QObject
    std::unique_ptr<b2World> m_world;                // created at completion
    QPointer<LumoScheduler> m_scheduler;
    bool m_completed = false;

    std::vector<Box2DBody*> m_bodies; // registration order; null while a removal is pending
    bool m_walkingBodies = false;     // bodies are being synchronised: removals only null out
    bool m_bodiesNeedCompaction = false;
    std::vector<Box2DJoint*> m_joints;      // joints with a live Box2D joint in this world
    std::vector<b2Body*> m_bodiesToDestroy; // Box2D bodies orphaned during a step
    std::vector<std::pair<Box2DFixture*, Box2DFixture*>> m_touching; // reused by each update
};
