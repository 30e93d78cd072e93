// The engine's collider components (PhysicsWorld, BoxCollider, CircleCollider, PolygonCollider) loaded
// from the engine's QML folder, with plain items standing in as entities (collidersActive, entityType).
#include "Box2DBody.h"
#include "Box2DFixture.h"
#include "Box2DPlugin.h"
#include "Box2DWorld.h"
#include "TextFiles.h"
#include "physicstestscene.h"

#include <QDir>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QtTest>
#include <box2d/box2d.h>

namespace {

// Put in front of the scene text by load. The Lumo import finds its QML components in the folder
// that initTestCase fills, while the Box2D name is registered by the first PhysicsTestScene.
const QByteArray kHeader = "import QtQuick 2.0\nimport Lumo 1.0\nimport Box2D 1.0\n";

// An entity as the colliders see it.
QByteArray entity(const QByteArray& name, const QByteArray& type, const QByteArray& geometry,
                  const QByteArray& collider) {
    // The name serves as both id and objectName, so bindings and scene.find reach the same item.
    // collidersActive is bound to visible, which makes hiding the item the way to switch its
    // collider off.
    return "Item { id: " + name + "; objectName: \"" + name + "\"; property string entityType: \"" + type +
           "\"; property bool collidersActive: visible; transformOrigin: Item.TopLeft; " + geometry + "\n " +
           collider + " }\n";
}

} // namespace

// The tests share only the module folder and the process-wide type registrations; each one builds
// its own PhysicsTestScene, and with it a new engine, scheduler and world.
class TestPhysicsColliders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void boxColliderFallsOntoTheGround();
    void defaultsOfWorldAndColliders();
    void deprecatedUpdateRateIsReported();
    void invisibleEntityHasAnInactiveBody();
    void circleAndPolygonColliders();

private:
    bool load(PhysicsTestScene& scene, const QByteArray& body);
    // Must outlive the scenes, because their engines read the components from it; the folder is
    // deleted together with the test object.
    QTemporaryDir m_modules;
};

void TestPhysicsColliders::initTestCase() {
    // A "Lumo" module folder made of the engine's physics components and the component base, as the
    // engine's resource set lists them.
    QVERIFY(m_modules.isValid());
    const QString lumo = m_modules.filePath(QStringLiteral("Lumo"));
    QVERIFY(QDir().mkpath(lumo));
    QString qmldir = QStringLiteral("module Lumo\n");
    const QStringList sources = {
        QStringLiteral("core/ComponentBase.qml"),     QStringLiteral("physics/PhysicsWorld.qml"),
        QStringLiteral("physics/ColliderBase.qml"),   QStringLiteral("physics/BoxCollider.qml"),
        QStringLiteral("physics/CircleCollider.qml"), QStringLiteral("physics/PolygonCollider.qml")};
    for (const QString& source : sources) {
        // Turns "physics/BoxCollider.qml" into "BoxCollider.qml"; the qmldir line built from it
        // below reads "BoxCollider 1.0 BoxCollider.qml".
        const QString name = source.section(QLatin1Char('/'), -1);
        QVERIFY(QFile::copy(QStringLiteral(LUMO_SOURCE_DIR "/engine/qml/Lumo/") + source,
                            lumo + QLatin1Char('/') + name));
        qmldir += name.section(QLatin1Char('.'), 0, 0) + QStringLiteral(" 1.0 ") + name + QLatin1Char('\n');
    }
    QVERIFY(writeText(lumo + QStringLiteral("/qmldir"), qmldir));
    // Puts the native types under the same import name as the copied QML components, so one Lumo
    // import offers both.
    Box2DPlugin().registerTypes("Lumo");
}

bool TestPhysicsColliders::load(PhysicsTestScene& scene, const QByteArray& body) {
    // Each scene has an engine of its own, so the path is added per scene, and before the text
    // that imports Lumo is compiled.
    scene.engine().addImportPath(m_modules.path());
    return scene.load(kHeader + "Item {\n width: 640; height: 480\n" + body + "}\n");
}

void TestPhysicsColliders::boxColliderFallsOntoTheGround() {
    PhysicsTestScene scene;
    // The contact handler climbs from the other fixture to its collider's owningEntity and stores
    // that entity's type in "touched", so the test can read after the fall what was hit.
    QVERIFY(load(scene, "PhysicsWorld { gravity.y: -60; updatesPerSecondForPhysics: 60; z: 10 }\n" +
                            entity("player", "player", "x: 100; y: 0; width: 20; height: 20",
                                   "BoxCollider { id: collider; property string touched\n"
                                   "  fixture.onBeginContact: (other, normal) => touched = "
                                   "other.parent.parent.owningEntity.entityType }") +
                            entity("roost", "roost", "x: 0; y: 300; width: 400; height: 20",
                                   "BoxCollider { bodyType: Body.Static }")));
    auto* world = scene.world();
    QCOMPARE(world->gravity(), QPointF(0, -60));
    QCOMPARE(world->timeStep(), 1.0f / 60);
    scene.frames(120);
    auto* player = scene.find<QQuickItem>("player");
    // At rest the bottom edge, y + 20, meets the ground's top at 300, so y settles near 280. The
    // pixel of slack covers the small gap or overlap the solver leaves between resting shapes.
    QVERIFY2(qAbs(player->y() + 20 - 300) < 1, qPrintable(QString::number(player->y())));
    QCOMPARE(player->x(), 100.0);
    // The scene text gives the collider only an id, so this lookup relies on the objectName that
    // the component sets itself.
    QObject* collider = player->findChild<QObject*>(QStringLiteral("boxCollider"));
    QCOMPARE(collider->property("touched").toString(), QStringLiteral("roost"));
    // "sleeping" mirrors the body's awake state: false once the player has rested long enough.
    scene.frames(120);
    QVERIFY(!collider->property("sleeping").toBool());
    player->setY(100); // moved by the game: awake and falling again
    scene.frames(5);
    QVERIFY(collider->property("sleeping").toBool());
    QCOMPARE(collider->property("colliderType").toString(), QStringLiteral("box"));
    // A 20 x 20 Box2D box whose origin is the entity's origin.
    const b2AABB box = collider->property("fixture").value<Box2DFixture*>()->box2DFixture()->GetAABB(0);
    QVERIFY(qAbs(box.upperBound.x - box.lowerBound.x - 20.0f / 32) < 0.02f);
}

void TestPhysicsColliders::defaultsOfWorldAndColliders() {
    PhysicsTestScene scene;
    QVERIFY(load(scene, "PhysicsWorld { }\n" +
                            entity("still", "box", "x: 50; y: 50; width: 10; height: 10", "BoxCollider { }") +
                            entity("tester", "box", "x: 200; y: 50; width: 10; height: 10",
                                   "BoxCollider { collisionTestingOnlyMode: true }")));
    auto* world = scene.world();
    QCOMPARE(world->gravity(), QPointF(0, 0));
    // With no rate given the world makes 30 steps a second; frameTime is the same step in whole
    // milliseconds, 33 rather than 33.3.
    QCOMPARE(world->timeStep(), 1.0f / 30);
    QCOMPARE(world->frameTime(), 33);
    // The world sets no size of its own in this scene; 640 is the width of the root item that load
    // wraps around the body text.
    QCOMPARE(world->width(), 640.0);
    scene.frames(60);
    // The body is dynamic, as checked below, so it stays put for this second only because the
    // default gravity is zero.
    QCOMPARE(scene.find<QQuickItem>("still")->position(), QPointF(50, 50));
    QObject* tester = scene.find<QQuickItem>("tester")->findChild<QObject*>(QStringLiteral("boxCollider"));
    QVERIFY(tester->property("sensor").toBool());
    // Box2D stops updating contacts between sleeping bodies, so a collider used only for testing
    // collisions has to stay awake to go on reporting them.
    QVERIFY(!tester->property("sleepingAllowed").toBool());
    QObject* still = scene.find<QQuickItem>("still")->findChild<QObject*>(QStringLiteral("boxCollider"));
    QVERIFY(!still->property("sensor").toBool());
    QCOMPARE(still->property("bodyType").toInt(), int(Box2DBody::Dynamic));
}

void TestPhysicsColliders::deprecatedUpdateRateIsReported() {
    PhysicsTestScene scene;
    // Has to come before load, since the message is printed while the scene is created. The text
    // must match exactly, and Qt Test fails the test if the message never arrives.
    QTest::ignoreMessage(QtDebugMsg,
                         "ERROR: PhysicsWorld: USE OF DEPRECATED PROPERTY updatesPerSecondForPhyiscs - we "
                         "had a typo in here, please change it to updatesPerSecondForPhysics as the old "
                         "property is not supported any longer");
    QVERIFY(load(scene, "PhysicsWorld { updatesPerSecondForPhyiscs: 10 }\n"));
    // A value given under the misspelt name still reaches the correctly spelt property: 10 updates
    // a second make a step of 0.1 s.
    QCOMPARE(scene.world()->property("updatesPerSecondForPhysics").toInt(), 10);
    QCOMPARE(scene.world()->timeStep(), 0.1f);
    QCOMPARE(scene.scheduler().taskFor(scene.world()) != nullptr, true);
}

void TestPhysicsColliders::invisibleEntityHasAnInactiveBody() {
    PhysicsTestScene scene;
    QVERIFY(load(scene, "PhysicsWorld { gravity.y: -10 }\n" +
                            entity("hidden", "box", "x: 50; y: 50; width: 10; height: 10; visible: false",
                                   "BoxCollider { }")));
    auto* hidden = scene.find<QQuickItem>("hidden");
    auto* body = hidden->findChild<Box2DBody*>();
    // Being inactive does not mean being absent: the Box2D body already exists while the entity is
    // hidden, and only its active flag is off.
    QVERIFY(body && body->box2DBody());
    QVERIFY(!body->active());
    scene.frames(30);
    // Gravity is on in this world, so an active body would have left this spot within the 30
    // frames.
    QCOMPARE(hidden->position(), QPointF(50, 50));
    hidden->setPosition(QPointF(300, 20));
    hidden->setVisible(true);
    QVERIFY(body->active());
    // The move was made while the body was inactive, yet it must be in the body by the time it
    // becomes active: 300 pixels are 9.375 m. Otherwise the entity would start from its old place
    // at 50.
    QCOMPARE(body->box2DBody()->GetPosition().x, 300.0f / 32);
    scene.frames(30);
    // Item y grows downwards, so the negative gravity of the world shows as a growing y.
    QVERIFY(hidden->y() > 20);
}

void TestPhysicsColliders::circleAndPolygonColliders() {
    PhysicsTestScene scene;
    QVERIFY(load(
        scene,
        "PhysicsWorld { }\n" + entity("ball", "ball", "x: 100; y: 100", "CircleCollider { radius: 10 }") +
            entity("wedge", "wedge", "x: 300; y: 100",
                   "PolygonCollider { vertices: [Qt.point(0, 0), Qt.point(0, 20), Qt.point(20, 20)] }")));
    Box2DWorld* world = scene.world();
    // The point lies about 14 pixels from the entity's origin, so a circle of radius 10 centred on
    // that origin would miss it; the circle has to fill the square from (100, 100) to (120, 120).
    QCOMPARE(world->bodyAt(QPointF(110, 110)), scene.find<QQuickItem>("ball")->findChild<Box2DBody*>());
    QCOMPARE(world->bodyAt(QPointF(303, 115)), scene.find<QQuickItem>("wedge")->findChild<Box2DBody*>());
    // The wedge covers the half of its 20 x 20 square where local y is at least local x. (303,
    // 115) is local (3, 15) and inside; (318, 103) is local (18, 3), within the bounding box but
    // outside the triangle, so a lookup by bounding box alone would fail here.
    QCOMPARE(world->bodyAt(QPointF(318, 103)), nullptr);
    QObject* ball = scene.find<QQuickItem>("ball")->findChild<QObject*>(QStringLiteral("circleCollider"));
    QCOMPARE(ball->property("colliderType").toString(), QStringLiteral("circle"));
}

QTEST_MAIN(TestPhysicsColliders)
#include "tst_physicscolliders.moc"
