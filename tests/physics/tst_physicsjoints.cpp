// Joints between bodies of a real world stepped through the scheduler: each joint's main behaviour,
// the unit conversions of their properties, creation order and clean-up.
#include "Box2DBody.h"
#include "Box2DDistanceJoint.h"
#include "Box2DMouseJoint.h"
#include "Box2DPrismaticJoint.h"
#include "Box2DRevoluteJoint.h"
#include "Box2DRopeJoint.h"
#include "Box2DUnits.h"
#include "Box2DWeldJoint.h"
#include "Box2DWorld.h"
#include "physicstestscene.h"

#include <QPointer>
#include <QQmlComponent>
#include <QtTest>
#include <box2d/box2d.h>

namespace {

// Two 16 x 16 bodies centred on the items "a" and "b"; the joint text goes inside the root item.
QByteArray twoBodies(const QByteArray& gravity, const QByteArray& a, const QByteArray& b,
                     const QByteArray& joint) {
    return "import QtQuick 2.0\nimport Box2D 1.0\nItem {\n World { id: world; gravity: " + gravity +
           " }\n"
           " Item { id: a; objectName: \"a\"; " +
           a +
           " }\n"
           " Body { id: bodyA; objectName: \"bodyA\"; target: a; "
           "fixtures: Box { x: -8; y: -8; width: 16; height: 16; density: 1 } }\n"
           " Item { id: b; objectName: \"b\"; " +
           b +
           " }\n"
           " Body { id: bodyB; objectName: \"bodyB\"; target: b; "
           "fixtures: Box { x: -8; y: -8; width: 16; height: 16; density: 1 } }\n" +
           joint + "\n}\n";
}

// A motor or limit setting as the Box2D joint holds it (prismatic and revolute joints).
QVariant box2DSetting(b2Joint* joint, const QByteArray& property) {
    if (joint->GetType() == e_prismaticJoint) {
        auto* prismatic = static_cast<b2PrismaticJoint*>(joint);
        if (property == "motorSpeed")
            return prismatic->GetMotorSpeed();
        if (property == "maxMotorForce")
            return prismatic->GetMaxMotorForce();
        if (property == "enableLimit")
            return prismatic->IsLimitEnabled();
        if (property == "enableMotor")
            return prismatic->IsMotorEnabled();
    } else if (joint->GetType() == e_revoluteJoint) {
        auto* revolute = static_cast<b2RevoluteJoint*>(joint);
        if (property == "motorSpeed")
            return revolute->GetMotorSpeed();
        if (property == "maxMotorTorque")
            return revolute->GetMaxMotorTorque();
        if (property == "enableLimit")
            return revolute->IsLimitEnabled();
        if (property == "enableMotor")
            return revolute->IsMotorEnabled();
    }
    return QVariant();
}

// The Box2D joint's local anchor on body A or B (meters, body axes).
b2Vec2 box2DLocalAnchor(b2Joint* joint, bool onA) {
    switch (joint->GetType()) {
    case e_prismaticJoint: {
        auto* j = static_cast<b2PrismaticJoint*>(joint);
        return onA ? j->GetLocalAnchorA() : j->GetLocalAnchorB();
    }
    case e_revoluteJoint: {
        auto* j = static_cast<b2RevoluteJoint*>(joint);
        return onA ? j->GetLocalAnchorA() : j->GetLocalAnchorB();
    }
    case e_distanceJoint: {
        auto* j = static_cast<b2DistanceJoint*>(joint);
        return onA ? j->GetLocalAnchorA() : j->GetLocalAnchorB();
    }
    case e_weldJoint: {
        auto* j = static_cast<b2WeldJoint*>(joint);
        return onA ? j->GetLocalAnchorA() : j->GetLocalAnchorB();
    }
    default:
        return b2Vec2(-1000, -1000);
    }
}

qreal distance(QQuickItem* a, QQuickItem* b) {
    return QLineF(a->position(), b->position()).length();
}

} // namespace

class TestPhysicsJoints : public QObject {
    Q_OBJECT
private slots:
    void distanceJoint_data();
    void distanceJoint();
    void mouseJointPullsAndCleansUp();
    void revoluteLimitsAreDegrees();
    void weldHoldsBodiesAwayFromTheOrigin();
    void weldKeepsAReferenceAngleSetBeforeCreation();
    void distanceJointSpring();
    void prismaticSlidesAlongItsAxis();
    void motorAndLimitSettings_data();
    void motorAndLimitSettings();
    void anchorsAreOffsetsFromTheCentreOfMass_data();
    void anchorsAreOffsetsFromTheCentreOfMass();
    void ropeLimitsTheDistance();
    void creationWaitsForBodiesAndDestructionFollowsThem();
    void badJointsLogAndStayPending();
};

void TestPhysicsJoints::distanceJoint_data() {
    QTest::addColumn<QByteArray>("lengthProperty");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("without length keeps the distance") << QByteArray() << 64.0;
    QTest::newRow("length 32 pulls the bodies together") << QByteArray("length: 32;") << 32.0;
}

void TestPhysicsJoints::distanceJoint() {
    QFETCH(QByteArray, lengthProperty);
    QFETCH(qreal, expected);
    PhysicsTestScene scene;
    QVERIFY(scene.load(
        twoBodies("Qt.point(0, 0)", "x: 100; y: 100", "x: 164; y: 100",
                  "DistanceJoint { objectName: \"joint\"; world: world; bodyA: bodyA; bodyB: bodyB; " +
                      lengthProperty + " }")));
    auto* joint = scene.find<Box2DDistanceJoint>("joint");
    QVERIFY(joint->box2DJoint());
    QCOMPARE(joint->length(), float(expected));
    // Push B sideways: the joint keeps the distance.
    scene.find<Box2DBody>("bodyB")->setLinearVelocity(QPointF(0, 100));
    scene.frames(120);
    QVERIFY2(qAbs(distance(scene.find<QQuickItem>("a"), scene.find<QQuickItem>("b")) - expected) < 0.5,
             qPrintable(QString::number(distance(scene.find<QQuickItem>("a"), scene.find<QQuickItem>("b")))));
}

void TestPhysicsJoints::mouseJointPullsAndCleansUp() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(twoBodies("Qt.point(0, 0)", "x: 100; y: 100", "x: 400; y: 100",
                                 "MouseJoint { objectName: \"joint\"; world: world; movingBody: bodyA; "
                                 "maxForce: 1000; targetPoint: Qt.point(320, 240) }")));
    b2World* b2world = scene.world()->box2DWorld();
    QPointer<Box2DMouseJoint> joint = scene.find<Box2DMouseJoint>("joint");
    QVERIFY(joint->box2DJoint());
    QCOMPARE(joint->bodyA(), joint->bodyB());
    QCOMPARE(b2world->GetBodyCount(), 3); // two bodies and the helper
    // The body is grabbed at its centre and pulled to the target point given before creation.
    auto* a = scene.find<QQuickItem>("a");
    scene.frames(180);
    QVERIFY2(QLineF(a->position(), QPointF(320, 240)).length() < 2, qPrintable(QString::number(a->x())));
    QCOMPARE(joint->targetPoint(), QPointF(320, 240));
    // Moving the target drags the body along.
    joint->setTargetPoint(QPointF(160, 96));
    const b2Vec2 target = static_cast<b2MouseJoint*>(joint->box2DJoint())->GetTarget();
    QCOMPARE(target.x, 5.0f);
    QCOMPARE(target.y, -3.0f);
    scene.frames(180);
    QVERIFY2(QLineF(a->position(), QPointF(160, 96)).length() < 2, qPrintable(QString::number(a->x())));

    // Destroying the joint object removes the helper body.
    delete joint.data();
    QCOMPARE(b2world->GetBodyCount(), 2);

    // Destroying the moving body: Box2D drops the joint, the joint object and its helper go later.
    auto* second = new Box2DMouseJoint;
    joint = second;
    second->setWorld(scene.world());
    second->setMovingBody(scene.find<Box2DBody>("bodyB"));
    QVERIFY(second->box2DJoint());
    QCOMPARE(b2world->GetBodyCount(), 3);
    delete scene.find<Box2DBody>("bodyB");
    QVERIFY(joint);
    scene.frames(1);
    QVERIFY(!joint);
    QCOMPARE(b2world->GetBodyCount(), 1);
    QCOMPARE(b2world->GetJointCount(), 0);
}

void TestPhysicsJoints::revoluteLimitsAreDegrees() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(
        twoBodies("Qt.point(0, 0)", "x: 200; y: 200", "x: 200; y: 200",
                  "RevoluteJoint { objectName: \"joint\"; world: world; bodyA: bodyA; bodyB: bodyB; "
                  "lowerAngle: -30; upperAngle: 45; enableLimit: true; enableMotor: true; "
                  "motorSpeed: 5; maxMotorTorque: 1000 }")));
    scene.find<Box2DBody>("bodyA")->setBodyType(Box2DBody::Static);
    auto* joint = scene.find<Box2DRevoluteJoint>("joint");
    QCOMPARE(joint->lowerAngle(), -30.0f);
    QCOMPARE(joint->upperAngle(), 45.0f);
    auto* revolute = static_cast<b2RevoluteJoint*>(joint->box2DJoint());
    QVERIFY(qAbs(revolute->GetLowerLimit() - (-45.0f * b2_pi / 180)) < 1e-5f);
    QVERIFY(qAbs(revolute->GetUpperLimit() - (30.0f * b2_pi / 180)) < 1e-5f);
    // The motor turns B counter-clockwise (Box2D sense) until the limit: -30 degrees on screen.
    scene.frames(120);
    QVERIFY2(qAbs(scene.find<QQuickItem>("b")->rotation() - (-30)) < 1,
             qPrintable(QString::number(scene.find<QQuickItem>("b")->rotation())));
    // Limits changed live are applied as a pair.
    joint->setLowerAngle(10);
    joint->setUpperAngle(20);
    QVERIFY(qAbs(revolute->GetLowerLimit() - (-20.0f * b2_pi / 180)) < 1e-5f);
    QVERIFY(qAbs(revolute->GetUpperLimit() - (-10.0f * b2_pi / 180)) < 1e-5f);
}

void TestPhysicsJoints::weldHoldsBodiesAwayFromTheOrigin() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(
        twoBodies("Qt.point(0, -10)", "x: 300; y: 200", "x: 340; y: 210; rotation: 20",
                  "WeldJoint { objectName: \"joint\"; world: world; bodyA: bodyA; bodyB: bodyB }")));
    // A static, so the welded B must hang where it is.
    auto* bodyA = scene.find<Box2DBody>("bodyA");
    bodyA->setBodyType(Box2DBody::Static);
    auto* joint = scene.find<Box2DWeldJoint>("joint");
    QVERIFY(joint->box2DJoint());
    QVERIFY(qAbs(joint->referenceAngle() - 20) < 1e-3);
    scene.frames(60);
    auto* b = scene.find<QQuickItem>("b");
    QVERIFY2(QLineF(b->position(), QPointF(340, 210)).length() < 1, qPrintable(QString::number(b->y())));
    QVERIFY(qAbs(b->rotation() - 20) < 1);
}

void TestPhysicsJoints::weldKeepsAReferenceAngleSetBeforeCreation() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(twoBodies("Qt.point(0, 0)", "x: 300; y: 200", "x: 340; y: 200",
                                 "WeldJoint { objectName: \"joint\"; world: world; bodyA: bodyA; "
                                 "bodyB: bodyB; referenceAngle: 30 }")));
    scene.find<Box2DBody>("bodyA")->setBodyType(Box2DBody::Static);
    auto* joint = scene.find<Box2DWeldJoint>("joint");
    QVERIFY(joint->box2DJoint());
    QCOMPARE(joint->referenceAngle(), 30.0f);
    // Degrees in the item sense, converted like a body's angle.
    QVERIFY(qAbs(static_cast<b2WeldJoint*>(joint->box2DJoint())->GetReferenceAngle() -
                 (-30.0f * b2_pi / 180)) < 1e-5f);
    // The weld turns B until it stands 30 degrees (clockwise on screen) from A.
    scene.frames(120);
    auto* b = scene.find<QQuickItem>("b");
    QVERIFY2(qAbs(b->rotation() - 30) < 1, qPrintable(QString::number(b->rotation())));
}

void TestPhysicsJoints::distanceJointSpring() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(twoBodies("Qt.point(0, 0)", "x: 100; y: 100", "x: 164; y: 100",
                                 "DistanceJoint { objectName: \"joint\"; world: world; bodyA: bodyA; "
                                 "bodyB: bodyB; frequencyHz: 4; dampingRatio: 0.5 }")));
    auto* joint = scene.find<Box2DDistanceJoint>("joint");
    auto* distanceJoint = static_cast<b2DistanceJoint*>(joint->box2DJoint());
    QVERIFY(distanceJoint);
    // Frequency and damping ratio become Box2D's stiffness and damping for the two masses; the
    // length limits are opened so that the spring can act.
    float stiffness = 0, damping = 0;
    b2LinearStiffness(stiffness, damping, 4, 0.5f, distanceJoint->GetBodyA(), distanceJoint->GetBodyB());
    QVERIFY(stiffness > 0 && damping > 0);
    QCOMPARE(distanceJoint->GetStiffness(), stiffness);
    QCOMPARE(distanceJoint->GetDamping(), damping);
    QVERIFY(distanceJoint->GetMinLength() < 0.1f);
    QVERIFY(distanceJoint->GetMaxLength() > 1e6f);
    // A push stretches the spring; a rigid joint would keep 64 pixels.
    auto* a = scene.find<QQuickItem>("a");
    auto* b = scene.find<QQuickItem>("b");
    scene.find<Box2DBody>("bodyB")->setLinearVelocity(QPointF(300, 0));
    qreal longest = 0;
    for (int i = 0; i < 30; ++i) {
        scene.frames(1);
        longest = qMax(longest, distance(a, b));
    }
    QVERIFY2(longest > 66, qPrintable(QString::number(longest)));
    // Frequency 0 live makes it rigid again at its length.
    joint->setFrequencyHz(0);
    QCOMPARE(distanceJoint->GetStiffness(), 0.0f);
    QCOMPARE(distanceJoint->GetMinLength(), distanceJoint->GetLength());
    QCOMPARE(distanceJoint->GetMaxLength(), distanceJoint->GetLength());
}

void TestPhysicsJoints::prismaticSlidesAlongItsAxis() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(
        twoBodies("Qt.point(0, -10)", "x: 100; y: 100", "x: 200; y: 100",
                  "PrismaticJoint { objectName: \"joint\"; world: world; bodyA: bodyA; bodyB: bodyB; "
                  "axis: Qt.point(0, 1); lowerTranslation: 0; upperTranslation: 64; "
                  "enableLimit: true }")));
    scene.find<Box2DBody>("bodyA")->setBodyType(Box2DBody::Static);
    auto* joint = scene.find<Box2DPrismaticJoint>("joint");
    QCOMPARE(joint->upperTranslation(), 64.0f);
    QCOMPARE(static_cast<b2PrismaticJoint*>(joint->box2DJoint())->GetUpperLimit(), 2.0f);
    // B falls along the axis until the limit stops it 64 pixels down (where it may bounce).
    auto* b = scene.find<QQuickItem>("b");
    qreal lowest = 0;
    for (int i = 0; i < 120; ++i) {
        scene.frames(1);
        lowest = qMax(lowest, b->y());
        QCOMPARE(b->x(), 200.0);
        QCOMPARE(b->rotation(), 0.0);
    }
    QVERIFY2(qAbs(lowest - 164) < 0.5, qPrintable(QString::number(lowest)));
}

void TestPhysicsJoints::motorAndLimitSettings_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    for (const QByteArray& type : {QByteArray("PrismaticJoint"), QByteArray("RevoluteJoint")}) {
        const QByteArray maxMotor = type == "PrismaticJoint" ? "maxMotorForce" : "maxMotorTorque";
        QTest::newRow(type + " motorSpeed")
            << type << QByteArray("motorSpeed") << QVariant(2.5f) << QVariant(-1.5f);
        QTest::newRow(type + " " + maxMotor) << type << maxMotor << QVariant(30.0f) << QVariant(70.0f);
        QTest::newRow(type + " enableLimit")
            << type << QByteArray("enableLimit") << QVariant(true) << QVariant(false);
        QTest::newRow(type + " enableMotor")
            << type << QByteArray("enableMotor") << QVariant(true) << QVariant(false);
    }
}

// A setting written before the joint exists goes into the Box2D joint when it is made; one written
// afterwards reaches it at once, notifies once, and writing the same value again notifies nothing.
void TestPhysicsJoints::motorAndLimitSettings() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    PhysicsTestScene scene;
    QVERIFY(
        scene.load(twoBodies("Qt.point(0, 0)", "x: 100; y: 100", "x: 140; y: 100",
                             type + " { objectName: \"joint\"; world: world; bodyA: bodyA; bodyB: bodyB; " +
                                 property + ": " + first.toString().toLatin1() + " }")));
    auto* joint = scene.find<Box2DJoint>("joint");
    QVERIFY(joint->box2DJoint());
    QCOMPARE(box2DSetting(joint->box2DJoint(), property), first);

    const QMetaProperty meta = joint->metaObject()->property(joint->metaObject()->indexOfProperty(property));
    QSignalSpy changed(joint, meta.notifySignal());
    QVERIFY(joint->setProperty(property, second));
    QCOMPARE(box2DSetting(joint->box2DJoint(), property), second);
    QCOMPARE(joint->property(property), second);
    QCOMPARE(changed.size(), 1);
    QVERIFY(joint->setProperty(property, second));
    QCOMPARE(changed.size(), 1);
}

void TestPhysicsJoints::anchorsAreOffsetsFromTheCentreOfMass_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<bool>("turned"); // both bodies turned by 90 degrees (clockwise) before the joint is made
    for (const bool turned : {false, true}) {
        const QByteArray suffix = turned ? ", bodies turned" : "";
        for (const char* type :
             {"PrismaticJoint", "RevoluteJoint", "DistanceJoint", "WeldJoint", "RopeJoint"}) {
            QTest::newRow(QByteArray(type) + " localAnchorA" + suffix)
                << QByteArray(type) << QByteArray("localAnchorA") << turned;
            if (qstrcmp(type, "PrismaticJoint") != 0 && qstrcmp(type, "RevoluteJoint") != 0)
                QTest::newRow(QByteArray(type) + " localAnchorB" + suffix)
                    << QByteArray(type) << QByteArray("localAnchorB") << turned;
        }
    }
}

// An anchor written before the joint is made is an offset from its body's centre of mass; one never
// written is the centre (for the first body; the second may take the first's point), read back in
// pixels. Writing the same offset again notifies nothing. The rope joint's offset is in its body's own
// axes, as Box2D's local anchors are, and turns with the body; the other joints' offsets are in the
// world's axes (they place world points, from which Box2D takes its local anchors).
void TestPhysicsJoints::anchorsAreOffsetsFromTheCentreOfMass() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, property);
    QFETCH(bool, turned);
    PhysicsTestScene scene;
    const QByteArray rotation = turned ? "; rotation: 90" : "";
    QVERIFY(
        scene.load(twoBodies("Qt.point(0, 0)", "x: 100; y: 100" + rotation, "x: 164; y: 100" + rotation,
                             type + " { objectName: \"joint\"; world: world; bodyA: bodyA; bodyB: bodyB; " +
                                 property + ": Qt.point(4, -6) }")));
    auto* joint = scene.find<Box2DJoint>("joint");
    QVERIFY(joint->box2DJoint());
    const bool onA = property.endsWith('A');
    const b2Vec2 offset = Box2DUnits::toMeters(QPointF(4, -6));
    // Turned by 90 degrees clockwise on the screen (Box2D's angle -90 degrees), the world's x axis is
    // the body's -y axis and the world's y axis its x axis.
    const b2Vec2 expected = turned && type != "RopeJoint" ? b2Vec2(-offset.y, offset.x) : offset;
    const b2Vec2 local = box2DLocalAnchor(joint->box2DJoint(), onA);
    QVERIFY2(qAbs(local.x - expected.x) < 1e-6f && qAbs(local.y - expected.y) < 1e-6f,
             qPrintable(QStringLiteral("%1, %2").arg(local.x).arg(local.y)));
    QCOMPARE(joint->property(property).toPointF(), QPointF(4, -6));
    if (!onA)
        QCOMPARE(joint->property("localAnchorA").toPointF(), QPointF(0, 0));

    const QMetaProperty meta = joint->metaObject()->property(joint->metaObject()->indexOfProperty(property));
    QSignalSpy changed(joint, meta.notifySignal());
    QVERIFY(joint->setProperty(property, QPointF(4, -6)));
    QCOMPARE(changed.size(), 0);
    QVERIFY(joint->setProperty(property, QPointF(1, 2)));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(joint->property(property).toPointF(), QPointF(1, 2));
}

void TestPhysicsJoints::ropeLimitsTheDistance() {
    PhysicsTestScene scene;
    QVERIFY(
        scene.load(twoBodies("Qt.point(0, -10)", "x: 200; y: 100", "x: 200; y: 132",
                             "RopeJoint { objectName: \"joint\"; world: world; bodyA: bodyA; bodyB: bodyB; "
                             "maxLength: 96 }")));
    scene.find<Box2DBody>("bodyA")->setBodyType(Box2DBody::Static);
    auto* joint = scene.find<Box2DRopeJoint>("joint");
    QCOMPARE(joint->box2DJoint()->GetType(), e_distanceJoint);
    QCOMPARE(joint->localAnchorA(), QPointF(0, 0)); // the centre of mass, read back after creation
    auto* a = scene.find<QQuickItem>("a");
    auto* b = scene.find<QQuickItem>("b");
    scene.frames(20);
    QVERIFY(distance(a, b) > 33 && distance(a, b) < 96); // slack: falls freely
    scene.frames(120);
    QVERIFY2(qAbs(distance(a, b) - 96) < 1, qPrintable(QString::number(distance(a, b))));

    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: Box2DRopeJoint: changing maxLength during the simulation is not "
                         "supported, because otherwise the joint would react spongy");
    joint->setMaxLength(64);
    scene.frames(60);
    QVERIFY(qAbs(distance(a, b) - 64) < 1);
}

void TestPhysicsJoints::creationWaitsForBodiesAndDestructionFollowsThem() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(twoBodies("Qt.point(0, 0)", "x: 100; y: 100", "x: 164; y: 100", "")));
    auto* bodyA = scene.find<Box2DBody>("bodyA");
    auto* bodyB = scene.find<Box2DBody>("bodyB");

    // A body that completes later: the joint is created on its bodyCreated().
    QQmlComponent component(&scene.engine());
    component.setData("import Box2D 1.0\nBody { x: 300; y: 100; fixtures: Box { width: 16; height: 16 } }",
                      QUrl(QStringLiteral("file:///late-body.qml")));
    auto* late = qobject_cast<Box2DBody*>(component.beginCreate(scene.engine().rootContext()));
    QVERIFY(late);
    late->setParentItem(qobject_cast<QQuickItem*>(scene.root()));
    QPointer<Box2DDistanceJoint> joint = new Box2DDistanceJoint;
    joint->setWorld(scene.world());
    joint->setBodyA(bodyA);
    joint->setBodyA(bodyB); // a second bodyA is ignored
    QCOMPARE(joint->bodyA(), bodyA);
    joint->setBodyB(late);
    QVERIFY(!joint->box2DJoint());
    component.completeCreate();
    QVERIFY(joint->box2DJoint());
    QCOMPARE(joint->length(), 200.0f);

    // Destroying a body deletes the joint objects attached to it, after Box2D's callback, and says
    // nothing about a joint that worked.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("destroyed before the joint was created")));
    delete late;
    QVERIFY(joint && !joint->box2DJoint());
    scene.frames(1);
    QVERIFY(!joint);
    QCOMPARE(scene.world()->box2DWorld()->GetJointCount(), 0);
}

void TestPhysicsJoints::badJointsLogAndStayPending() {
    PhysicsTestScene scene;
    QTest::ignoreMessage(
        QtWarningMsg,
        "Box2DJoint: WARNING: Box2DDistanceJoint lacks bodyB; it is created when both bodies are set");
    QTest::ignoreMessage(QtWarningMsg,
                         "Box2DJoint: WARNING: Box2DWeldJoint joins a body to itself; it is not created");
    QVERIFY(scene.load(
        twoBodies("Qt.point(0, 0)", "x: 100; y: 100", "x: 164; y: 100",
                  "DistanceJoint { objectName: \"lonely\"; world: world; bodyA: bodyA }\n"
                  "WeldJoint { objectName: \"self\"; world: world; bodyA: bodyA; bodyB: bodyA }")));
    QVERIFY(!scene.find<Box2DDistanceJoint>("lonely")->box2DJoint());
    QVERIFY(!scene.find<Box2DWeldJoint>("self")->box2DJoint());
    QCOMPARE(scene.world()->box2DWorld()->GetJointCount(), 0);

    // A pending joint whose body goes: one line, no crash, destroying it touches no world.
    auto* lonely = scene.find<Box2DDistanceJoint>("lonely");
    QTest::ignoreMessage(
        QtWarningMsg,
        "Box2DJoint: WARNING: a body of Box2DDistanceJoint was destroyed before the joint was created");
    delete scene.find<Box2DBody>("bodyA");
    QCOMPARE(lonely->bodyA(), nullptr);
    scene.frames(5);
    const int bodies = scene.world()->box2DWorld()->GetBodyCount();
    auto* unworldly = new Box2DRevoluteJoint;
    unworldly->setBodyA(scene.find<Box2DBody>("bodyB"));
    unworldly->setBodyB(scene.find<Box2DBody>("bodyB"));
    QVERIFY(!unworldly->box2DJoint());
    delete unworldly;
    QCOMPARE(scene.world()->box2DWorld()->GetBodyCount(), bodies);
    QCOMPARE(scene.world()->box2DWorld()->GetJointCount(), 0);
}

QTEST_MAIN(TestPhysicsJoints)
#include "tst_physicsjoints.moc"
