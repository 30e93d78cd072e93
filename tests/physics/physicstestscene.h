// Test helper: a QML engine with the physics types registered under "Box2D", a LumoScheduler
// published as "lumoScheduler", and a scene loaded from QML text, driven by fixed frames.
#pragma once

#include "LumoScheduler.h"

#include <QObject>
#include <QQmlEngine>
#include <QScopedPointer>

class Box2DBody;
class Box2DFixture;
class Box2DWorld;

class PhysicsTestScene {
public:
    PhysicsTestScene();
    ~PhysicsTestScene();

    // Loads the QML text (imports included); false with the errors printed on failure.
    bool load(const QByteArray& qml);
    // Runs frames through the scheduler, dt seconds each, like the render bridge's tick.
    void frames(int count, double dt = 1.0 / 60.0);

    QObject* root() const { return m_root.data(); }
    template <typename T> T* find(const char* objectName) const {
        return m_root ? m_root->findChild<T*>(QLatin1String(objectName)) : nullptr;
    }
    Box2DWorld* world() const;
    QQmlEngine& engine() { return m_engine; }
    LumoScheduler& scheduler() { return m_scheduler; }

    // Destroys the scene (world and bodies with it).
    void clear();

private:
    QQmlEngine m_engine;
    LumoScheduler m_scheduler;
    QScopedPointer<QObject> m_root;
};
