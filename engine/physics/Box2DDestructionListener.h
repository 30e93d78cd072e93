#pragma once

#include <QObject>
#include <box2d/b2_world_callbacks.h>

class Box2DFixture;

// Told by Box2D about fixtures and joints it destroys implicitly (when their body is destroyed).
// Fixtures are reported through fixtureDestroyed(); joint objects forget their Box2D joint and are
// deleted later, never from inside Box2D's callback. Owned by the Box2DWorld.
class Box2DDestructionListener : public QObject, public b2DestructionListener {
    Q_OBJECT
public:
    explicit Box2DDestructionListener(QObject* parent = nullptr);

    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

signals:
    void fixtureDestroyed(Box2DFixture* fixture);
};
