// The physics world, bodies and fixtures driven through a real QML engine and the fixed-step
// scheduler: unit conversions, stepping, contacts, bodyAt, item/body synchronisation, bad input.
#include "BareBox2DBox.h"
#include "Box2DBody.h"
#include "Box2DCircle.h"
#include "Box2DFixture.h"
#include "Box2DPolygon.h"
#include "Box2DWorld.h"
#include "physicstestscene.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QtTest>
#include <box2d/box2d.h>

namespace {

// Both import lines end in a newline, so a scene can be appended directly as QML text. Every scene
// loaded here starts with this header.
const QByteArray kHeader = "import QtQuick 2.0\nimport Box2D 1.0\n";

// A 20 x 20 dynamic box following the item "box", over a static ground at y 400.
QByteArray fallingBoxScene(const QByteArray& worldProperties = {}, const QByteArray& boxProperties = {}) {
    // Both arguments are pasted into the QML text unchanged, so several properties need semicolons
    // between them, as in "gravity: Qt.point(0, -10); timeScale: 0.5". boxProperties ends up in
    // the Body, not in its fixture. With empty arguments the world and the body keep their
    // defaults.
    return kHeader + R"(
Item {
    width: 640; height: 480
    World { objectName: "world"; )" +
           worldProperties + R"( }
    Item { id: box; objectName: "box"; x: 100; y: 100; width: 20; height: 20 }
    Body {
        objectName: "boxBody"; target: box; )" +
           boxProperties + R"(
        fixtures: Box { objectName: "boxFixture"; width: 20; height: 20; density: 1 }
    }
    Body {
        objectName: "ground"; bodyType: Body.Static; y: 400
        fixtures: Box { objectName: "groundFixture"; width: 640; height: 20 }
    }
}
)";
}

} // namespace

// Qt Test runs each private slot as a test and calls a slot ending in _data first, to fill the
// table for the test of the same name. Every test, and every row of a table, loads its own
// PhysicsTestScene, so nothing a test moves or deletes can affect the next one. A new test has to
// be declared in this slot section to be run.
class TestPhysicsWorld : public QObject {
    Q_OBJECT
private slots:
    void unitConversions_data();
    void unitConversions();
    void fallingBoxLandsWhereBox2DSays();
    void stepCounts_data();
    void stepCounts();
    void runningPausesAndResumes();
    void contactOrderAndNormals();
    void endOfContactIsNeverLost_data();
    void endOfContactIsNeverLost();
    void bodyAtOverlappingAndInactive();
    void destroyingTheWorldDeletesItsBodies();
    void gameMovesWinOverSimulation();
    void collisionTestingModeNeverMovesTheTargetNorSpeedsUp();
    void liveBodyAndWorldSettings_data();
    void liveBodyAndWorldSettings();
    void forcesAndImpulses_data();
    void forcesAndImpulses();
    void circleIsPlacedLikeABox();
    void shapeChangesReplaceTheFixture();
    void badInputLogsAndKeepsState_data();
    void badInputLogsAndKeepsState();
    void changesDuringAStepAreRefused();
};

void TestPhysicsWorld::unitConversions_data() {
    QTest::addColumn<QPointF>("itemPosition");
    QTest::addColumn<qreal>("itemRotation");
    QTest::addColumn<QPointF>("velocity");
    QTest::addColumn<QPointF>("box2DPosition");
    QTest::addColumn<float>("box2DAngle");
    QTest::addColumn<QPointF>("box2DVelocity");

    QTest::newRow("origin") << QPointF(0, 0) << 0.0 << QPointF(0, 0) << QPointF(0, 0) << 0.0f
                            << QPointF(0, 0);
    // 32 pixels make one metre and the y axis flips: 100 / 32 = 3.125 and -50 / 32 = -1.5625. QML
    // turns clockwise for positive angles and Box2D counter-clockwise, so 90 degrees becomes
    // -pi/2. The speed of 64 pixels per second is 2 m/s.
    QTest::newRow("(100, 50), 90 degrees") << QPointF(100, 50) << 90.0 << QPointF(64, 0)
                                           << QPointF(3.125, -1.5625) << -1.5707964f << QPointF(2, 0);
    // Every sign is reversed here: y -64 lies above the origin and becomes +2 m, -45 degrees
    // becomes +pi/4, and moving up at 32 pixels per second becomes +1 m/s.
    QTest::newRow("negative, -45 degrees, moving up")
        << QPointF(-32, -64) << -45.0 << QPointF(0, -32) << QPointF(-1, 2) << 0.7853982f << QPointF(0, 1);
}

void TestPhysicsWorld::unitConversions() {
    QFETCH(QPointF, itemPosition);
    QFETCH(qreal, itemRotation);
    QFETCH(QPointF, velocity);
    QFETCH(QPointF, box2DPosition);
    QFETCH(float, box2DAngle);
    QFETCH(QPointF, box2DVelocity);

    // Gravity is zero in this scene, so the starting velocity stays constant and can be compared
    // both before and after the step.
    PhysicsTestScene scene;
    const QByteArray qml = kHeader + QStringLiteral(R"(
Item {
    World { gravity: Qt.point(0, 0) }
    Item { id: t; objectName: "target"; x: %1; y: %2; rotation: %3 }
    Body { objectName: "body"; target: t; linearVelocity: Qt.point(%4, %5)
           fixtures: Box { width: 10; height: 10; density: 1 } }
})")
                                         .arg(itemPosition.x())
                                         .arg(itemPosition.y())
                                         .arg(itemRotation)
                                         .arg(velocity.x())
                                         .arg(velocity.y())
                                         .toUtf8();
    QVERIFY(scene.load(qml));
    auto* body = scene.find<Box2DBody>("body");
    QVERIFY(body && body->box2DBody());
    const b2Body* b = body->box2DBody();
    // These values are read before any frame has run, so they show the conversion made while the
    // body was created, without any effect of a step.
    QCOMPARE(b->GetPosition().x, float(box2DPosition.x()));
    QCOMPARE(b->GetPosition().y, float(box2DPosition.y()));
    // The angle passes from degrees to radians in floating point, so it is compared with an
    // absolute tolerance.
    QVERIFY(qAbs(b->GetAngle() - box2DAngle) < 1e-6f);
    QCOMPARE(b->GetLinearVelocity().x, float(box2DVelocity.x()));
    QCOMPARE(b->GetLinearVelocity().y, float(box2DVelocity.y()));

    // One step later the target has moved by the velocity and the velocity reads back in pixels.
    scene.frames(2);
    auto* target = scene.find<QQuickItem>("target");
    // With 64 pixels per second the target should have moved 64 / 60, about 1.067 pixels. A second
    // step would double that and fail the check.
    QVERIFY(qAbs(target->x() - (itemPosition.x() + velocity.x() / 60)) < 1e-3);
    QVERIFY(qAbs(target->y() - (itemPosition.y() + velocity.y() / 60)) < 1e-3);
    QVERIFY(qAbs(target->rotation() - itemRotation) < 1e-3);
    QVERIFY(qAbs(body->linearVelocity().x() - velocity.x()) < 1e-3);
    QVERIFY(qAbs(body->linearVelocity().y() - velocity.y()) < 1e-3);
}

void TestPhysicsWorld::fallingBoxLandsWhereBox2DSays() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(fallingBoxScene()));
    Box2DWorld* world = scene.world();
    QSignalSpy stepped(world, &Box2DWorld::stepped);
    scene.frames(120);
    // The number of steps may fall a little short of the number of frames. The comparison below
    // uses the counted steps, so it needs no exact number here, only enough of them for the box to
    // land.
    QVERIFY(stepped.count() >= 118);

    // The same scene, stepped by Box2D alone as often as the world stepped.
    b2World bare(b2Vec2(0, -10));
    // The numbers are those of the QML scene, and the box is added before the ground, as in the
    // scene. The last argument is the density: 1 for the box and 0 for the static ground.
    b2Body* box = addBareBox(bare, b2_dynamicBody, 100, 100, 20, 20, 1);
    addBareBox(bare, b2_staticBody, 0, 400, 640, 20, 0);
    // The outcome depends on the step length and on the 5 velocity and 5 position iterations, so
    // all three must equal what the world uses. If the world's settings change, this loop has to
    // change with them.
    for (int i = 0; i < stepped.count(); ++i)
        bare.Step(1.0f / 60.0f, 5, 5);
    const b2Body* simulated = scene.find<Box2DBody>("boxBody")->box2DBody();
    QCOMPARE(simulated->GetPosition().x, box->GetPosition().x);
    QCOMPARE(simulated->GetPosition().y, box->GetPosition().y);
    QCOMPARE(simulated->GetAngle(), box->GetAngle());
    // The item follows within the synchronisation's tolerance of 0.001 pixels.
    auto* item = scene.find<QQuickItem>("box");
    // x has the same sign on both sides, so the difference is taken. For y the signs are opposite,
    // so the sum is taken: an item at y 380 belongs to a body at -11.875 m, and 380 - 11.875 * 32
    // = 0.
    QVERIFY(qAbs(item->x() - box->GetPosition().x * 32.0) <= 1e-3);
    QVERIFY(qAbs(item->y() + box->GetPosition().y * 32.0) <= 1e-3);
    // It has landed: resting on the ground's top edge at y 400.
    QVERIFY(qAbs(item->y() + 20 - 400) < 1.0);
}

void TestPhysicsWorld::stepCounts_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<float>("timeScale");
    QTest::addColumn<float>("timeStep"); // set after loading, while the world runs
    QTest::addColumn<QList<double>>("frames");
    QTest::addColumn<int>("expectedSteps");
    QTest::addColumn<double>("expectedSimulatedSeconds");

    const int acc = LumoScheduler::Accumulated;
    // The step is rounded to float first and then widened, because the time step is set as a
    // float. That float is slightly larger than 1/60, which decides the rows whose time is an
    // exact multiple of 1/60 s.
    const double step = double(1.0f / 60.0f);
    // Two steps use 33.3 ms of the 40 ms, and 6.7 ms remain for the next frame.
    QTest::newRow("accumulated: 40 ms gives two steps")
        << acc << 1.0f << 1.0f / 60 << QList<double>{0.040} << 2 << 2 * step;
    // Six float steps add up to about 100.000005 ms, a trace more than the 100 ms that count, so
    // only five fit.
    QTest::newRow("accumulated: 250 ms counts as 100 ms")
        << acc << 1.0f << 1.0f / 60 << QList<double>{0.25} << 5 << 5 * step;
    QTest::newRow("accumulated: 10 ms gives none")
        << acc << 1.0f << 1.0f / 60 << QList<double>{0.010} << 0 << 0.0;
    // The frames add up to 50 ms, while three float steps need about 50.000003 ms. The third step
    // therefore stays just out of reach and the count remains two.
    QTest::newRow("accumulated: the 6.7 ms carried over steps with the next 10 ms")
        << acc << 1.0f << 1.0f / 60 << QList<double>{0.040, 0.010} << 2 << 2 * step;
    // Here the total is 52 ms, clearly more than three steps of 16.7 ms, so the remainder of the
    // first frame does complete a third step.
    QTest::newRow("accumulated: 6.7 + 12 ms")
        << acc << 1.0f << 1.0f / 60 << QList<double>{0.040, 0.012} << 3 << 3 * step;
    // Without accumulation the frame time itself is the step length, so the time step of 1/60 s
    // plays no part: one step simulates the full 40 ms.
    QTest::newRow("none: one step of the frame")
        << int(LumoScheduler::None) << 1.0f << 1.0f / 60 << QList<double>{0.040} << 1 << 0.040;
    QTest::newRow("none: 250 ms steps 100 ms")
        << int(LumoScheduler::None) << 1.0f << 1.0f / 60 << QList<double>{0.25} << 1 << 0.1;
    // The first frame gives two steps of 33.3 ms and leaves 3.3 ms. With the next 40 ms that makes
    // 43.3 ms, enough for one more.
    QTest::newRow("a live time step of 1/30 s: 70 + 40 ms give three steps")
        << acc << 1.0f << 1.0f / 30 << QList<double>{0.07, 0.04} << 3 << 3 * double(1.0f / 30.0f);
    // The scale changes how much time each step simulates, not how many steps are taken: two steps
    // at half scale simulate as much as one full step.
    QTest::newRow("time scale halves the simulated time")
        << acc << 0.5f << 1.0f / 60 << QList<double>{0.040} << 2 << step;
}

void TestPhysicsWorld::stepCounts() {
    QFETCH(int, method);
    QFETCH(float, timeScale);
    QFETCH(float, timeStep);
    QFETCH(QList<double>, frames);
    QFETCH(int, expectedSteps);
    QFETCH(double, expectedSimulatedSeconds);

    PhysicsTestScene scene;
    QVERIFY(scene.load(
        fallingBoxScene("gravity: Qt.point(0, -10); timeScale: " + QByteArray::number(timeScale))));
    // The scheduling method and time step are set on a scene that is already loaded, and the spy
    // is attached after that, so it counts only the steps caused by the frames below.
    scene.scheduler().setSchedulingMethod(method);
    scene.world()->setTimeStep(timeStep);
    QSignalSpy stepped(scene.world(), &Box2DWorld::stepped);
    for (double dt : frames)
        scene.frames(1, dt);
    QCOMPARE(stepped.count(), expectedSteps);
    // Free fall from rest: the velocity tells the simulated time (10 m/s^2 = 320 px/s^2).
    auto* body = scene.find<Box2DBody>("boxBody");
    // Two steps of 1/60 s give 320 * 0.0333 = 10.67 pixels per second. The sign is positive
    // because the result is in screen coordinates, where y grows downwards.
    QVERIFY(qAbs(body->linearVelocity().y() - 320 * expectedSimulatedSeconds) < 1e-3);
}

void TestPhysicsWorld::runningPausesAndResumes() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(fallingBoxScene("running: false")));
    Box2DWorld* world = scene.world();
    auto* box = scene.find<QQuickItem>("box");
    scene.frames(10);
    // An exact comparison is right here: a world that does not run must leave the item untouched,
    // not merely close to its place.
    QCOMPARE(box->y(), 100.0);

    QSignalSpy stepped(world, &Box2DWorld::stepped);
    world->setRunning(true);
    scene.frames(10);
    QVERIFY(stepped.count() >= 9);
    QVERIFY(box->y() > 100);

    // Paused with a contact event pending: it is delivered after the next step, not lost.
    auto* fixture = scene.find<Box2DFixture>("boxFixture");
    // The spy is attached before the landing, so an end of contact during the landing itself would
    // also show up in the counts below.
    QSignalSpy ends(fixture, &Box2DFixture::endContact);
    scene.frames(120); // landed
    // Disabling a Box2D body destroys its contacts at once, even though no step runs. The zero
    // after five paused frames shows that the signal is held back, and the one after resuming
    // shows that it is delivered exactly once.
    world->setRunning(false);
    scene.find<Box2DBody>("ground")->setActive(false);
    scene.frames(5);
    QCOMPARE(ends.count(), 0);
    world->setRunning(true);
    scene.frames(2);
    QCOMPARE(ends.count(), 1);
}

void TestPhysicsWorld::contactOrderAndNormals() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(fallingBoxScene()));
    auto* box = scene.find<Box2DFixture>("boxFixture");
    auto* ground = scene.find<Box2DFixture>("groundFixture");
    QStringList log;
    QPointF boxNormal, groundNormal;
    // A failing QCOMPARE inside a lambda returns from the lambda only. The test is still marked as
    // failed, and the missing log entry makes the order check below fail as well.
    connect(box, &Box2DFixture::beginContact, this, [&](Box2DFixture* other, const QPointF& normal) {
        QCOMPARE(other, ground);
        boxNormal = normal;
        log << "begin box";
    });
    connect(ground, &Box2DFixture::beginContact, this, [&](Box2DFixture* other, const QPointF& normal) {
        QCOMPARE(other, box);
        groundNormal = normal;
        log << "begin ground";
    });
    connect(box, &Box2DFixture::endContact, this, [&](Box2DFixture*) { log << "end box"; });
    connect(ground, &Box2DFixture::endContact, this, [&](Box2DFixture*) { log << "end ground"; });
    QSignalSpy boxChanged(box, &Box2DFixture::contactChanged);
    QSignalSpy groundChanged(ground, &Box2DFixture::contactChanged);
    QSignalSpy stepped(scene.world(), &Box2DWorld::stepped);

    scene.frames(120);
    // Both fixtures hear of the contact, Box2D's fixture A first.
    b2Contact* contact = scene.world()->box2DWorld()->GetContactList();
    // The box and the ground are the only fixtures in the scene, so the head of the contact list
    // can only be the contact between them.
    QVERIFY(contact);
    // The user data of each b2Fixture holds the address of its Box2DFixture. Which of the two
    // becomes fixture A is left to Box2D, so the test reads it from the contact and builds the
    // expected order from it.
    const bool boxIsA = contact->GetFixtureA()->GetUserData().pointer == reinterpret_cast<uintptr_t>(box);
    const QStringList begins =
        boxIsA ? QStringList{"begin box", "begin ground"} : QStringList{"begin ground", "begin box"};
    QCOMPARE(log, begins);
    // The box lies above the ground: its normal points down the screen, which is negative y in Box2D.
    QVERIFY(qAbs(boxNormal.y() + 1) < 1e-4);
    // Each fixture gets the normal pointing from itself to the other one, so the two are opposite:
    // -1 for the box, which looks down at the ground, and +1 for the ground.
    QVERIFY(qAbs(groundNormal.y() - 1) < 1e-4);
    QCOMPARE(boxChanged.count(), groundChanged.count());
    // The box first falls 280 pixels, from its lower edge at 120 to the ground at 400, which takes
    // sqrt(2 * 280 / 320), about 1.3 s or 79 frames. Only steps after that can report a contact,
    // so the count must be well below the number of steps.
    QVERIFY(boxChanged.count() > 10 && boxChanged.count() < stepped.count());

    // Lifting the box away ends the contact on both, in order A then B.
    scene.find<QQuickItem>("box")->setY(0);
    scene.frames(2);
    const QStringList ends =
        boxIsA ? QStringList{"end box", "end ground"} : QStringList{"end ground", "end box"};
    // The whole log is compared, so a second begin or a repeated end would fail here as well as a
    // wrong order.
    QCOMPARE(log, begins + ends);
    const int changes = boxChanged.count();
    scene.frames(2);
    // Once the contact has ended, further frames must not report it as changed.
    QCOMPARE(boxChanged.count(), changes);
}

void TestPhysicsWorld::endOfContactIsNeverLost_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expectedEnds");
    QTest::newRow("roost pooled in another fixture's beginContact") << "deactivate" << 1;
    // The destroyed fixture could only be passed on as a dangling pointer, so the player is
    // expected to get no end signal at all in this case.
    QTest::newRow("roost destroyed in another fixture's beginContact") << "destroy" << 0;
    QTest::newRow("roost pooled between updates") << "between" << 1;
}

// A player resting on a roost; a sensor region switched on later touches the player, and its handler
// removes the roost. The player must hear the end of its contact exactly once (or, for a destroyed
// roost, never), and nothing may reach the destroyed fixture.
void TestPhysicsWorld::endOfContactIsNeverLost() {
    QFETCH(QString, how);
    QFETCH(int, expectedEnds);
    PhysicsTestScene scene;
    // The player spans y 80 to 100 and stands exactly on the roost at y 100. The region reaches
    // down to y 90, so it overlaps the player's upper half but not the roost. Being a sensor, it
    // reports the touch without pushing the player away.
    QVERIFY(scene.load(kHeader + R"(
Item {
    World { gravity: Qt.point(0, -10) }
    Item { id: player; x: 100; y: 80; width: 20; height: 20 }
    Body { objectName: "player"; target: player
           fixtures: Box { objectName: "playerFixture"; width: 20; height: 20; density: 1 } }
    Body { objectName: "roost"; bodyType: Body.Static; x: 50; y: 100
           fixtures: Box { objectName: "roostFixture"; width: 200; height: 10 } }
    Body { objectName: "region"; bodyType: Body.Static; active: false; x: 0; y: 0
           fixtures: Box { objectName: "regionFixture"; sensor: true; width: 640; height: 90 } }
})"));
    auto* playerFixture = scene.find<Box2DFixture>("playerFixture");
    // The handler may delete the roost in the middle of an update. QPointer turns null when that
    // happens, so the checks at the end can ask whether body and fixture are gone without touching
    // freed memory.
    QPointer<Box2DBody> roost = scene.find<Box2DBody>("roost");
    QPointer<Box2DFixture> roostFixture = scene.find<Box2DFixture>("roostFixture");
    auto* region = scene.find<Box2DBody>("region");
    QSignalSpy playerBegins(playerFixture, &Box2DFixture::beginContact);
    QSignalSpy playerEnds(playerFixture, &Box2DFixture::endContact);
    int roostEvents = 0;
    connect(roostFixture, &Box2DFixture::endContact, this, [&] { ++roostEvents; });

    scene.frames(30);
    QCOMPARE(playerBegins.count(), 1); // standing on the roost
    QCOMPARE(playerEnds.count(), 0);

    if (how == "between") {
        roost->setActive(false);
    } else {
        // The handler runs while contact events are being delivered, so the roost disappears
        // before the remaining events of that update have been handled.
        connect(scene.find<Box2DFixture>("regionFixture"), &Box2DFixture::beginContact, this,
                [&](Box2DFixture*, const QPointF&) {
                    if (how == "deactivate")
                        roost->setActive(false);
                    else
                        delete roost.data();
                });
        region->setActive(true);
    }
    // The spy is connected before the lambda below, and Qt calls slots in the order of their
    // connection. When the lambda runs, the count therefore already includes the current step, and
    // 1 means the first step after the change.
    QSignalSpy stepped(scene.world(), &Box2DWorld::stepped);
    connect(scene.world(), &Box2DWorld::stepped, this, [&] {
        if (stepped.count() == 1)
            QCOMPARE(playerEnds.count(), expectedEnds); // in the same update
    });
    scene.frames(3);
    QCOMPARE(playerEnds.count(), expectedEnds);
    // The end signal must name the roost's fixture; a count alone could also be satisfied by the
    // end of the contact with the region.
    if (expectedEnds)
        QCOMPARE(playerEnds.first().first().value<Box2DFixture*>(), roostFixture.data());
    if (how == "destroy") {
        // Deleting the body must take its fixture along, which is why both pointers are expected
        // to be null.
        QVERIFY(!roost && !roostFixture);
        QCOMPARE(roostEvents, 0);
    } else {
        QCOMPARE(roostEvents, 1);
    }
}

void TestPhysicsWorld::bodyAtOverlappingAndInactive() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(kHeader + R"(
Item {
    World { }
    Body { objectName: "first"; bodyType: Body.Static; x: 0; y: 0
           fixtures: Box { width: 100; height: 100 } }
    Body { objectName: "second"; bodyType: Body.Static; x: 50; y: 50
           fixtures: Box { width: 100; height: 100 } }
})"));
    Box2DWorld* world = scene.world();
    auto* first = scene.find<Box2DBody>("first");
    auto* second = scene.find<Box2DBody>("second");
    // The two boxes share the area from 50 to 100 on both axes, so (75, 75) lies in both and the
    // body declared first is expected. No frame has run yet, so the lookup must work without a
    // step.
    QCOMPARE(world->bodyAt(QPointF(75, 75)), first);
    QCOMPARE(world->bodyAt(QPointF(10, 10)), first);
    QCOMPARE(world->bodyAt(QPointF(140, 140)), second);
    QCOMPARE(world->bodyAt(QPointF(200, 10)), nullptr);
    first->setActive(false);
    // With the first body inactive, the same point finds the second one, and a point that only the
    // first one covered finds nothing.
    QCOMPARE(world->bodyAt(QPointF(75, 75)), second);
    QCOMPARE(world->bodyAt(QPointF(10, 10)), nullptr);
}

void TestPhysicsWorld::destroyingTheWorldDeletesItsBodies() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(fallingBoxScene()));
    scene.frames(60);
    QPointer<Box2DBody> box = scene.find<Box2DBody>("boxBody");
    QPointer<Box2DBody> ground = scene.find<Box2DBody>("ground");
    QPointer<Box2DWorld> world = scene.world();
    QVERIFY(scene.scheduler().contains(world));
    // The bodies are declared beside the World, not inside it, yet deleting the world must delete
    // them too, since their b2Body objects cannot outlive the b2World.
    delete world.data();
    QVERIFY(!box && !ground);
    QVERIFY(!scene.scheduler().contains(world.data()));
    // The scheduler keeps running after the world has gone, so these frames would expose a
    // leftover use of it. The context property must then read as null.
    scene.frames(2);
    QVERIFY(scene.engine().rootContext()->contextProperty("physicsWorld").value<QObject*>() == nullptr);
}

void TestPhysicsWorld::gameMovesWinOverSimulation() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(fallingBoxScene()));
    auto* box = scene.find<QQuickItem>("box");
    auto* body = scene.find<Box2DBody>("boxBody");
    scene.frames(10);
    const qreal fallen = box->y();
    QVERIFY(fallen > 100);
    // Free fall: a step that moves the Box2D body down by d metres moves the target by 32 d pixels.
    const float before = body->box2DBody()->GetPosition().y;
    scene.frames(1);
    QVERIFY(qAbs((box->y() - fallen) - (before - body->box2DBody()->GetPosition().y) * 32) < 1e-3);

    // The game puts the entity somewhere else: the Box2D body follows instead of snapping it back.
    box->setPosition(QPointF(300, 50));
    box->setRotation(30);
    scene.frames(1);
    // The new place converts to 300 / 32 = 9.375 m, -50 / 32 = -1.5625 m and -30 degrees. The
    // tolerance of 1e-6 m leaves no room for any falling on top of the move: after ten frames of
    // fall, one step would add more than 0.02 m.
    QCOMPARE(body->box2DBody()->GetPosition().x, 300.0f / 32);
    QVERIFY(qAbs(body->box2DBody()->GetPosition().y - (-50.0f / 32)) < 1e-6f);
    QVERIFY(qAbs(body->box2DBody()->GetAngle() - (-30.0f * 3.1415927f / 180)) < 1e-6f);
    scene.frames(3);
    QCOMPARE(box->x(), 300.0);
    QVERIFY(box->y() > 50); // falling again from the new place
}

void TestPhysicsWorld::collisionTestingModeNeverMovesTheTargetNorSpeedsUp() {
    PhysicsTestScene scene;
    // Sleeping is switched off because Box2D sets the velocity of a body to zero when it falls
    // asleep. With sleeping allowed, zero speed would not prove that this mode suppresses gravity.
    QVERIFY(scene.load(fallingBoxScene({}, "collisionTestingOnlyMode: true; sleepingAllowed: false")));
    auto* box = scene.find<QQuickItem>("box");
    auto* body = scene.find<Box2DBody>("boxBody");
    scene.frames(30);
    QCOMPARE(box->y(), 100.0);
    // Standing still under gravity, the dynamic body gains no speed.
    QCOMPARE(body->linearVelocity(), QPointF(0, 0));
    // The speed is also read from Box2D itself, so it cannot be the wrapper alone that reports
    // zero. Under normal gravity, 30 frames would have brought it to about 5 m/s.
    QCOMPARE(body->box2DBody()->GetLinearVelocity().Length(), 0.0f);
    box->setPosition(QPointF(200, 150));
    scene.frames(2);
    QCOMPARE(box->position(), QPointF(200, 150));
    // The body must follow a target moved by the game, 200 / 32 = 6.25 m. The tolerance of 0.05 m
    // equals 1.6 pixels.
    QVERIFY(qAbs(body->box2DBody()->GetPosition().x - 200.0f / 32) < 0.05f);
    QCOMPARE(body->box2DBody()->GetLinearVelocity().Length(), 0.0f);

    // A destroyed target is announced, so bindings on target see it go.
    QSignalSpy targetChanged(body, &Box2DBody::targetChanged);
    // Deleting the item directly leaves the body without a target. The frames at the end run the
    // synchronisation in that state.
    delete box;
    QCOMPARE(targetChanged.count(), 1);
    QCOMPARE(body->target(), nullptr);
    scene.frames(2);
}

void TestPhysicsWorld::liveBodyAndWorldSettings_data() {
    QTest::addColumn<QByteArray>("change"); // a script run on the world, the body and its target item
    QTest::addColumn<QByteArray>("check");  // a script whose result must be true after 30 more frames
    // The box has fallen for 10 frames under the default gravity (0, -10) and falls on.
    QTest::newRow("gravity (0, 10) makes bodies rise")
        << QByteArray("world.gravity = Qt.point(0, 10)")
        << QByteArray("box.y < fallen && body.linearVelocity.y < 0");
    // Without gravity the box is not stopped: it keeps its speed, so it must also have moved
    // further down.
    QTest::newRow("gravity (0, 0) keeps the speed")
        << QByteArray("world.gravity = Qt.point(0, 0)")
        << QByteArray("Math.abs(body.linearVelocity.y - speed) < 1e-3 && box.y > fallen");
    QTest::newRow("gravity scale 0 keeps the speed")
        << QByteArray("body.gravityScale = 0")
        << QByteArray("Math.abs(body.linearVelocity.y - speed) < 1e-3");
    // At twice the gravity the gain is 640 pixels per second squared for half a second, that is
    // 320. One step contributes about 10.7, so the tolerance of 1 demands exactly 30 steps. The
    // box is still above the ground by then.
    QTest::newRow("gravity scale 2 doubles the gain")
        << QByteArray("body.gravityScale = 2")
        << QByteArray("Math.abs(body.linearVelocity.y - speed - 2 * 320 * 30 / 60) < 1");
    // In free fall nothing else turns the body, so its angle must be exactly the converted turn of
    // the item, -30 degrees or about -0.524 radians.
    QTest::newRow("without fixed rotation the body follows its target's turn")
        << QByteArray("box.rotation = 30")
        << QByteArray("Math.abs(box2DAngle + 30 * Math.PI / 180) < 1e-4 && box.rotation === 30");
    // The rotation is fixed before the item turns. Item and body then keep different angles, and
    // neither may overwrite the other.
    QTest::newRow("with fixed rotation the target's turn is not the body's")
        << QByteArray("body.fixedRotation = true; box.rotation = 30")
        << QByteArray("box2DAngle === 0 && box.rotation === 30");
    QTest::newRow("bullet reaches Box2D")
        << QByteArray("body.bullet = true") << QByteArray("box2DBullet && body.bullet");
}

void TestPhysicsWorld::liveBodyAndWorldSettings() {
    QFETCH(QByteArray, change);
    QFETCH(QByteArray, check);
    PhysicsTestScene scene;
    QVERIFY(scene.load(fallingBoxScene()));
    auto* box = scene.find<QQuickItem>("box");
    auto* body = scene.find<Box2DBody>("boxBody");
    scene.frames(10);
    // The names set on this context are the variables the scripts in the table can use. Both
    // fallen and speed are stored as plain numbers before the change, so they stay fixed while the
    // box moves on.
    QQmlContext context(scene.engine().rootContext());
    context.setContextProperty(QStringLiteral("world"), scene.world());
    context.setContextProperty(QStringLiteral("body"), body);
    context.setContextProperty(QStringLiteral("box"), box);
    context.setContextProperty(QStringLiteral("fallen"), box->y());
    context.setContextProperty(QStringLiteral("speed"), body->linearVelocity().y());
    // These are the preconditions of the table: a box that was not falling, or was a bullet
    // already, would let some checks pass without any change.
    QVERIFY(body->linearVelocity().y() > 0 && !body->isBullet());
    QQmlExpression(&context, nullptr, QString::fromUtf8(change)).evaluate();
    scene.frames(30);
    // Box2D's own view of the body, for the checks.
    context.setContextProperty(QStringLiteral("box2DAngle"), double(body->box2DBody()->GetAngle()));
    // Box2D's values are added only now, because they have to describe the state after the 30
    // frames.
    context.setContextProperty(QStringLiteral("box2DBullet"), body->box2DBody()->IsBullet());
    QQmlExpression expression(&context, nullptr, QString::fromUtf8(check));
    const QVariant ok = expression.evaluate();
    // A script that fails gives an invalid result, which would count as false. Checking for the
    // error first shows the script's own message instead of a puzzling set of numbers.
    QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
    QVERIFY2(ok.toBool(), qPrintable(QStringLiteral("y %1, v %2, rotation %3, angle %4")
                                         .arg(box->y())
                                         .arg(body->linearVelocity().y())
                                         .arg(box->rotation())
                                         .arg(body->box2DBody()->GetAngle())));
}

// The continuous force is given in newtons along the body's own axes: 10 N on 1 kg for 1/60 s is
// 1/6 m/s, or 5.33 pixels per second, and a turn of 90 degrees points it down. The one-time forces
// and impulses take screen directions and are divided by 32.
void TestPhysicsWorld::forcesAndImpulses_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<qreal>("rotation");
    QTest::addColumn<QPointF>("expectedVelocity"); // pixels per second after one step
    QTest::addColumn<int>("expectedSpin");         // sign of Box2D's angular velocity

    // Mass of a 32 x 32 box of density 1: 1 kg. One step of 1/60 s.
    QTest::newRow("force (10, 0) on a body turned 90 degrees pushes down the screen")
        << "force" << 90.0 << QPointF(0, 10.0 * 32 / 60) << 0;
    // 32 / 32 = 1 N accelerates 1 kg by 1/60 m/s in one step, which is 32 / 60 = 0.53 pixels per
    // second.
    QTest::newRow("applyForce (32, 0) at the centre is 1 N to the right")
        << "applyForce" << 0.0 << QPointF(32.0 / 60, 0) << 0;
    // A positive torque is clockwise here, while Box2D counts counter-clockwise as positive, hence
    // the expected sign of -1.
    QTest::newRow("applyTorque 1 turns clockwise on screen") << "applyTorque" << 0.0 << QPointF(0, 0) << -1;
    // The impulse of 32 becomes 1 Ns and gives 1 kg a speed of 1 m/s, or 32 pixels per second. It
    // acts 16 pixels below the centre, so it also makes the box spin.
    QTest::newRow("impulse to the right below the centre turns counter-clockwise")
        << "impulse" << 0.0 << QPointF(32, 0) << 1;
}

void TestPhysicsWorld::forcesAndImpulses() {
    QFETCH(QString, what);
    QFETCH(qreal, rotation);
    QFETCH(QPointF, expectedVelocity);
    QFETCH(int, expectedSpin);
    PhysicsTestScene scene;
    // The fixture starts at (-16, -16), which puts the centre of mass on the body's origin. The
    // target has no size and turns around its own position, so the centre stays at (320, 240) for
    // every rotation.
    QVERIFY(scene.load(kHeader + QStringLiteral(R"(
Item {
    World { gravity: Qt.point(0, 0) }
    Item { id: t; objectName: "target"; x: 320; y: 240; rotation: %1 }
    Body { objectName: "body"; target: t
           fixtures: Box { x: -16; y: -16; width: 32; height: 32; density: 1 } }
})")
                                     .arg(rotation)
                                     .toUtf8()));
    auto* body = scene.find<Box2DBody>("body");
    QCOMPARE(body->box2DBody()->GetMass(), 1.0f);
    if (what == "force")
        body->setForce(QPointF(10, 0));
    scene.frames(2); // first step: the continuous force is added after it, for the next one
    const QPointF centre = body->getWorldCenter();
    QVERIFY(qAbs(centre.x() - 320) < 1e-3 && qAbs(centre.y() - 240) < 1e-3);
    // The impulse changes the velocity at once, so the starting value has to be read before any of
    // the calls below. The difference then covers exactly the one push and the one step.
    const QPointF v0 = body->linearVelocity();
    if (what == "applyForce")
        body->applyForce(QPointF(32, 0), centre);
    else if (what == "applyTorque")
        body->applyTorque(1);
    else if (what == "impulse")
        body->applyLinearImpulse(QPointF(32, 0), centre + QPointF(0, 16));
    scene.frames(1);
    const QPointF dv = body->linearVelocity() - v0;
    QVERIFY2(qAbs(dv.x() - expectedVelocity.x()) < 1e-3 && qAbs(dv.y() - expectedVelocity.y()) < 1e-3,
             qPrintable(QStringLiteral("%1, %2").arg(dv.x()).arg(dv.y())));
    const float w = body->angularVelocity();
    // Tiny rounding errors in the angular velocity count as no spin; otherwise only the sign is
    // compared.
    QCOMPARE(w > 1e-6f ? 1 : w < -1e-6f ? -1 : 0, expectedSpin);
}

void TestPhysicsWorld::circleIsPlacedLikeABox() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(kHeader + R"(
Item {
    World { }
    Body { objectName: "body"; bodyType: Body.Static
           fixtures: Circle { objectName: "circle"; x: 10; y: 10; radius: 5 } }
})"));
    auto* circle = scene.find<Box2DCircle>("circle");
    auto* shape = static_cast<b2CircleShape*>(circle->box2DFixture()->GetShape());
    // x and y give the upper left corner of the square around the circle, so the centre lies at 10
    // + 5 = 15 pixels on both axes, and y becomes negative.
    QCOMPARE(shape->m_p.x, 15.0f / 32);
    QCOMPARE(shape->m_p.y, -15.0f / 32);
    QCOMPARE(scene.world()->bodyAt(QPointF(15, 15)), scene.find<Box2DBody>("body"));
    QCOMPARE(scene.world()->bodyAt(QPointF(20, 20)), nullptr); // where a doubled centre would be
    circle->setX(20);
    // A change of the shape replaces the b2Fixture, and the old shape is freed with it. The
    // pointer must be fetched again after every change.
    shape = static_cast<b2CircleShape*>(circle->box2DFixture()->GetShape());
    QCOMPARE(shape->m_p.x, 25.0f / 32);
    circle->setRadius(10);
    shape = static_cast<b2CircleShape*>(circle->box2DFixture()->GetShape());
    QCOMPARE(shape->m_radius, 10.0f / 32);
    // The corner stays at x 20 while the radius grows, so the centre moves to 20 + 10 = 30 pixels.
    QCOMPARE(shape->m_p.x, 30.0f / 32);
}

void TestPhysicsWorld::shapeChangesReplaceTheFixture() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(kHeader + R"(
Item {
    World { gravity: Qt.point(0, -10) }
    Body { objectName: "body"; y: 100
           fixtures: Polygon { objectName: "polygon"; density: 1
               vertices: [Qt.point(0, 0), Qt.point(0, 32), Qt.point(32, 32)] } }
    Body { objectName: "box"; x: 200; y: 100
           fixtures: Box { objectName: "boxFixture"; width: 32; height: 32; density: 1 } }
})"));
    auto* body = scene.find<Box2DBody>("body");
    auto* polygon = scene.find<Box2DPolygon>("polygon");
    scene.frames(5);
    // The triangle covers half of a 32 x 32 square, that is 0.5 square metres, and density 1 makes
    // it 0.5 kg.
    QCOMPARE(body->box2DBody()->GetMass(), 0.5f);

    // Three to five vertices on a live body: a new fixture, the mass follows, the body keeps falling.
    polygon->setVertices({QPointF(0, 0), QPointF(0, 32), QPointF(32, 32), QPointF(48, 16), QPointF(32, 0)});
    QCOMPARE(body->box2DBody()->GetMass(), 0.5f); // vertices alone do not rebuild
    // Setting x is what triggers the rebuild, and the new fixture then uses the vertices assigned
    // earlier.
    polygon->setX(1);
    // The replacement has to carry the address of its Box2DFixture again, since contacts are
    // traced back to the QML fixture through it.
    QCOMPARE(polygon->box2DFixture()->GetUserData().pointer, reinterpret_cast<uintptr_t>(polygon));
    QCOMPARE(static_cast<b2PolygonShape*>(polygon->box2DFixture()->GetShape())->m_count, 5);
    // The five points form a 32 x 32 square of 1 square metre plus a triangle 32 pixels high and
    // 16 wide, which adds 0.25.
    QVERIFY(qAbs(body->box2DBody()->GetMass() - 1.25f) < 1e-5f);
    const qreal y = body->y();
    scene.frames(5);
    QVERIFY(body->y() > y);

    // Nine vertices: logged, the five-vertex fixture stays.
    QVariantList nine;
    // The points lie on a circle, 0.7 radians apart. The last one is at 5.6, less than a full
    // turn, so all nine differ and only their number is wrong, as Box2D allows 8 by default.
    for (int i = 0; i < 9; ++i)
        nine << QPointF(16 + 16 * qCos(i * 0.7), 16 + 16 * qSin(i * 0.7));
    polygon->setVertices(nine);
    // The expected warning must be registered before the call that logs it, and the test fails if
    // it never comes. It belongs to setX, because setVertices alone builds nothing.
    QTest::ignoreMessage(QtWarningMsg, "Polygon: Invalid number of vertices: 9");
    polygon->setX(2);
    QCOMPARE(static_cast<b2PolygonShape*>(polygon->box2DFixture()->GetShape())->m_count, 5);

    // A resized box gets a new mass.
    auto* box = scene.find<Box2DFixture>("boxFixture");
    box->setWidth(64);
    // The box is now 64 x 32 pixels, or 2 square metres, so it weighs 2 kg. Unlike new vertices, a
    // new width rebuilds the fixture at once.
    QVERIFY(qAbs(scene.find<Box2DBody>("box")->box2DBody()->GetMass() - 2.0f) < 1e-5f);
}

void TestPhysicsWorld::badInputLogsAndKeepsState_data() {
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("expectedFixtures");
    QTest::newRow("polygon with 2 vertices")
        << QByteArray("Polygon { vertices: [Qt.point(0, 0), Qt.point(10, 0)] }")
        << "Polygon: Invalid number of vertices: 2" << 0;
    QTest::newRow("polygon with 9 vertices")
        << QByteArray(
               "Polygon { vertices: [Qt.point(0, 0), Qt.point(10, 0), Qt.point(20, 5), Qt.point(25, 10), "
               "Qt.point(25, 20), Qt.point(20, 25), Qt.point(10, 30), Qt.point(0, 30), Qt.point(-5, 15)] }")
        << "Polygon: Invalid number of vertices: 9" << 0;
    QTest::newRow("polygon without area")
        << QByteArray("Polygon { vertices: [Qt.point(0, 0), Qt.point(10, 0), Qt.point(20, 0)] }")
        << "Polygon: WARNING: the vertices enclose no area; no shape is made" << 0;
    QTest::newRow("zero-size box counts as 32 pixels")
        << QByteArray("Box { width: 0; height: 20 }")
        << "Box: WARNING: zero width or height (0 x 20); the zero side counts as 32 pixels" << 1;
    // The rejected value leaves the density at 0, but the shape itself is valid, so the fixture is
    // still made.
    QTest::newRow("negative density")
        << QByteArray("Box { width: 10; height: 10; density: -1 }")
        << "Box2DFixture: WARNING: density must be finite and not negative; -1 is "
           "ignored"
        << 1;
}

void TestPhysicsWorld::badInputLogsAndKeepsState() {
    QFETCH(QByteArray, fixture);
    QFETCH(QString, message);
    QFETCH(int, expectedFixtures);
    PhysicsTestScene scene;
    // The fixture is built while the scene loads, so the warning has to be registered before
    // loading.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    QVERIFY(
        scene.load(kHeader + "Item { World { } Body { objectName: \"body\"; fixtures: " + fixture + " } }"));
    auto* body = scene.find<Box2DBody>("body");
    // This only tells whether the body has a fixture at all, turned into 0 or 1 to match the
    // table.
    QCOMPARE(int(body->box2DBody()->GetFixtureList() != nullptr), expectedFixtures);
    scene.frames(5); // the world keeps running
    if (expectedFixtures) {
        auto* f = body->fixtureList().first();
        QCOMPARE(f->density(), 0.0f);
        const b2AABB box = f->box2DFixture()->GetAABB(0);
        // The prefix picks out the row with the zero-size box; the message of the density row
        // begins with "Box2DFixture:" and does not match.
        if (message.startsWith("Box:")) {
            // Only the width is compared, because falling changes y but not x. Box2D adds a thin
            // skin around polygon shapes, so the box measures slightly more than one metre and
            // needs the tolerance.
            QVERIFY(qAbs(box.upperBound.x - box.lowerBound.x - 1.0f) < 0.05f); // one metre wide
            f->setWidth(10); // a real size replaces the fixture
            const float tenPixels = f->box2DFixture()->GetAABB(0).upperBound.x;
            QVERIFY(tenPixels < box.upperBound.x);
            QTest::ignoreMessage(QtWarningMsg,
                                 "Box: WARNING: zero width or height (0 x 20); the box keeps its shape");
            // Zero is handled differently once a real size has been set: the box keeps its 10
            // pixel shape instead of falling back to 32 pixels.
            f->setWidth(0);
            QCOMPARE(f->box2DFixture()->GetAABB(0).upperBound.x, tenPixels);
        }
    }
}

void TestPhysicsWorld::changesDuringAStepAreRefused() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(fallingBoxScene()));
    auto* body = scene.find<Box2DBody>("boxBody");
    auto* fixture = scene.find<Box2DFixture>("boxFixture");
    int preSolves = 0;
    // preSolve is emitted from within the running step, while the b2World is locked and must not
    // be changed. It comes again for later steps of the same contact, so only the first call tries
    // the changes: each ignoreMessage covers a single warning.
    connect(fixture, &Box2DFixture::preSolve, this, [&](Box2DFixture*) {
        if (preSolves++ == 0) {
            QTest::ignoreMessage(QtWarningMsg, "Box2DBody: WARNING: bodyType cannot change while the world "
                                               "steps; the change is ignored");
            QTest::ignoreMessage(QtWarningMsg, "Box2DBody: WARNING: active cannot change while the world "
                                               "steps; the change is ignored");
            QTest::ignoreMessage(QtWarningMsg,
                                 "Box2DFixture: WARNING: the shape cannot change while the world "
                                 "steps; the change is ignored");
            body->setBodyType(Box2DBody::Static);
            body->setActive(false);
            fixture->setWidth(40);
        }
    });
    scene.frames(120);
    // Without this check the test would also pass if the box never touched the ground and the
    // handler never ran.
    QVERIFY(preSolves > 0);
    QCOMPARE(body->bodyType(), Box2DBody::Dynamic);
    QVERIFY(body->active());
    // The type is checked both in the wrapper and in Box2D, so a refused change cannot leave the
    // two out of step.
    QCOMPARE(body->box2DBody()->GetType(), b2_dynamicBody);
    // Between steps the same changes are fine.
    body->setActive(false);
    QVERIFY(!body->box2DBody()->IsEnabled());
}

// QTEST_MAIN supplies main() and runs the slots of the class. The class is defined in a .cpp file
// and uses Q_OBJECT, so the code generated by moc has to be included here, after the definition.
QTEST_MAIN(TestPhysicsWorld)
#include "tst_physicsworld.moc"
