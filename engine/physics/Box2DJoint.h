#pragma once

#include "Box2DBody.h"
#include "Box2DWorld.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <box2d/b2_math.h>

class b2Body;
class b2Joint;
class b2World;

// Base of the joint objects (non-visual). A joint creates its Box2D joint as soon as it has completed
// (when made by QML), its world is set and both bodies exist in that world; until then it is pending.
// The Box2D joint is owned by the Box2D world; its user data points back here. When Box2D destroys it
// because one of its bodies goes, the world's destruction listener releases it and deletes this
// object later. Bodies can be set only once. Units as for bodies: pixels, y down.
class Box2DJoint : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        bool collideConnected READ collideConnected WRITE setCollideConnected NOTIFY collideConnectedChanged)
    Q_PROPERTY(Box2DWorld* world READ world WRITE setWorld NOTIFY worldChanged)
    Q_PROPERTY(Box2DBody* bodyA READ bodyA WRITE setBodyA NOTIFY bodyAChanged)
    Q_PROPERTY(Box2DBody* bodyB READ bodyB WRITE setBodyB NOTIFY bodyBChanged)
public:
    explicit Box2DJoint(QObject* parent = nullptr);
    // Destroys the Box2D joint if it still exists (and the world is not stepping).
    ~Box2DJoint() override;

    bool collideConnected() const { return m_collideConnected; }
    void setCollideConnected(bool collide);
    Box2DWorld* world() const { return m_world; }
    // Changing the world of a created joint is refused with a log line.
    void setWorld(Box2DWorld* world);
    Box2DBody* bodyA() const { return m_bodyA; }
    void setBodyA(Box2DBody* body);
    Box2DBody* bodyB() const { return m_bodyB; }
    void setBodyB(Box2DBody* body);

    void classBegin() override;
    void componentComplete() override;

    // Box2D destroyed the joint (its body went): forget it without destroying it.
    void releaseJoint();
    // The Box2D world goes away with everything in it: forget the joint and the world.
    void forgetWorld();
    b2Joint* box2DJoint() const { return m_joint; }

signals:
    void collideConnectedChanged();
    void worldChanged();
    void bodyAChanged();
    void bodyBChanged();

protected:
    // Builds the definition and creates the Box2D joint; both bodies exist in the Box2D world.
    virtual b2Joint* createJoint(b2World* world, b2Body* a, b2Body* b) = 0;
    // The joint was released or forgotten (see releaseJoint and forgetWorld).
    virtual void onJointGone() {}
    // Only the mouse joint may join a body to itself (it then uses a helper body).
    virtual bool allowsSameBody() const { return false; }
    // Destroys the Box2D joint now, if it exists and Box2D allows it.
    void destroyJoint();
    bool isCreated() const { return m_joint != nullptr; }
    // Wakes both bodies, so that a changed limit acts on bodies at rest.
    void wakeBodies();
    // A setting kept in the joint's definition and handed to the Box2D joint once it exists: stores
    // value, calls apply on live when live is not null, and returns false when the value was already
    // stored (nothing changed, nothing to notify).
    template <typename Joint, typename Value>
    static bool storeAndApply(Value& stored, Value value, Joint* live, void (Joint::*apply)(Value)) {
        if (stored == value)
            return false;
        stored = value;
        if (live)
            (live->*apply)(value);
        return true;
    }

private slots:
    void tryCreate();
    void bodyDestroyed();

private:
    void storeBody(QPointer<Box2DBody>& slot, Box2DBody* body, const char* name);

    bool m_collideConnected = false;
    QPointer<Box2DWorld> m_world;
    QPointer<Box2DBody> m_bodyA;
    QPointer<Box2DBody> m_bodyB;
    b2Joint* m_joint = nullptr; // owned by the Box2D world
    bool m_completed = true;    // false between classBegin and componentComplete
    bool m_retryQueued = false;
    bool m_everCreated = false; // a Box2D joint was made once (Box2D may have released it since)
};
