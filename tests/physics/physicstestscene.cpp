/*
 * Keeps one QML scene at a time, built from text, and steps it by hand: loading first clears the
 * old scene, and frames feeds fixed time steps to the scheduler that the scene's QML sees as
 * lumoScheduler.
 */
#include "physicstestscene.h"

#include "Box2DPlugin.h"
#include "Box2DWorld.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QtDebug>

PhysicsTestScene::PhysicsTestScene() {
    // QML type registration is process-wide, so only the first scene made in a process performs
    // it.
    static bool registered = false;
    if (!registered) {
        Box2DPlugin().registerTypes("Box2D");
        registered = true;
    }
    m_engine.rootContext()->setContextProperty("lumoScheduler", &m_scheduler);
}

PhysicsTestScene::~PhysicsTestScene() {
    clear();
}

void PhysicsTestScene::clear() {
    m_root.reset();
    // Carries out pending deleteLater requests now, rather than leaving them to an event loop that
    // may not run between scenes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool PhysicsTestScene::load(const QByteArray& qml) {
    clear();
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("file:///physics-test.qml")));
    m_root.reset(component.create());
    if (!m_root) {
        qWarning() << component.errors();
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

void PhysicsTestScene::frames(int count, double dt) {
    for (int i = 0; i < count; ++i) {
        m_scheduler.update(dt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

Box2DWorld* PhysicsTestScene::world() const {
    return m_root ? (qobject_cast<Box2DWorld*>(m_root.data()) ? qobject_cast<Box2DWorld*>(m_root.data())
                                                              : m_root->findChild<Box2DWorld*>())
                  : nullptr;
}
