// MoveToPointHelper: turn and forward outputs for targets around the entity, arrival, reset on a
// destroyed target, and the refusals of bad input.

#include "SteerToPointBehavior.h"
#include "itemstestscene.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a document with the entity at the origin and the target 300 to its right. The helper is a
// child of the entity, which it steers. The first argument fills %1, the helper's properties, and
// the second fills %2, the entity's, although %2 comes first in the text. Both are filled in one
// call, so a percent sign inside one setting is not taken for the other's place.
QByteArray scene(const QString& helperSettings, const QString& entitySettings = QString()) {
    return QStringLiteral("import QtQuick\nimport Lumo 1.0\n"
                          "Item {\n"
                          "  Item { id: target; objectName: 'target'; x: 300; y: 0 }\n"
                          "  Item { id: entity; objectName: 'entity'; %2\n"
                          "    MoveToPointHelper { objectName: 'helper'; %1 }\n"
                          "  }\n"
                          "}\n")
        .arg(helperSettings, entitySettings)
        .toUtf8();
}

} // namespace

class TestSteerToPointBehavior : public QObject {
    Q_OBJECT
private slots:
    void outputs_data();
    void outputs();
    void targetReachedOncePerTarget();
    void targetObjectTakesPrecedenceAndItsDestructionResets();
    void badInputIsRefused_data();
    void badInputIsRefused();
};

void TestSteerToPointBehavior::outputs_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QPointF>("first");  // target point of the first update
    QTest::addColumn<QPointF>("second"); // and of the second
    // -1 turns left, 1 turns right, 0 holds the heading.
    QTest::addColumn<double>("xAxis");
    // 1 drives forward, -1 backward, 0 stands still.
    QTest::addColumn<double>("yAxis");
    // Degrees between the entity's heading and the direction to the second point, without a sign:
    // above and below both give 45.
    QTest::addColumn<double>("angle");

    const QPointF ahead(100, 0);
    // y grows downwards in Qt Quick, so a negative y lies above the entity; at rotation 0 the
    // entity faces along positive x.
    QTest::newRow("ahead and above: turn left, forward")
        << "" << 0.0 << QPointF(100, -100) << QPointF(100, -100) << -1.0 << 1.0 << 45.0;
    // Pins the boundary: at exactly 90 degrees the forward output is already -1, not 0 or 1.
    QTest::newRow("straight above counts as behind")
        << "" << 0.0 << QPointF(0, -100) << QPointF(0, -100) << -1.0 << -1.0 << 90.0;
    QTest::newRow("ahead and below: turn right")
        << "" << 0.0 << QPointF(100, 100) << QPointF(100, 100) << 1.0 << 1.0 << 45.0;
    QTest::newRow("straight ahead: no turn") << "" << 0.0 << ahead << ahead << 0.0 << 1.0 << 0.0;
    // At 180 degrees both turns are equally long; the row fixes the choice to the left.
    QTest::newRow("straight behind") << "" << 0.0 << QPointF(-100, 0) << QPointF(-100, 0) << -1.0 << -1.0
                                     << 180.0;
    // Rotation is clockwise, so 90 faces down the screen and a point below is straight ahead. A
    // result of 90 degrees here would mean the entity's rotation was left out.
    QTest::newRow("facing down, target below")
        << "" << 90.0 << QPointF(0, 100) << QPointF(0, 100) << 0.0 << 1.0 << 0.0;
    // The angle is atan(10 / 100), about 5.71 degrees. That is under the threshold of 10, so the
    // turn output stays 0 while forward still runs and the true angle is still reported.
    QTest::newRow("below the rotation threshold") << "rotationThreshold: 10" << 0.0 << QPointF(100, 10)
                                                  << QPointF(100, 10) << 0.0 << 1.0 << 5.710593137499643;
    QTest::newRow("forward forbidden")
        << "allowSteerForward: false" << 0.0 << ahead << ahead << 0.0 << 0.0 << 0.0;
    // The first update, ahead, sets forward to 1. The second may not set -1, so the 1 remains
    // while the turn output already points to the new target.
    QTest::newRow("backward forbidden keeps the last forward output")
        << "allowSteerBackward: false" << 0.0 << ahead << QPointF(-100, 0) << -1.0 << 1.0 << 180.0;
    // The same two points as the row before, but the extra setting replaces the kept 1 with 0.
    QTest::newRow("backward forbidden, stop at different directions")
        << "allowSteerBackward: false; stopForwardMovementAtDifferentDirections: true" << 0.0 << ahead
        << QPointF(-100, 0) << -1.0 << 0.0 << 180.0;
    // At distance 0 the helper has arrived, so both outputs are 0 and the angle is reported as 0.
    QTest::newRow("on the target itself") << "" << 0.0 << QPointF(0, 0) << QPointF(0, 0) << 0.0 << 0.0 << 0.0;
}

void TestSteerToPointBehavior::outputs() {
    QFETCH(QString, settings);
    QFETCH(double, rotation);
    QFETCH(QPointF, first);
    QFETCH(QPointF, second);
    QFETCH(double, xAxis);
    QFETCH(double, yAxis);
    QFETCH(double, angle);

    ItemsTestScene s;
    QVERIFY(s.load(scene(settings, QStringLiteral("rotation: %1").arg(rotation))));
    auto* helper = s.find<SteerToPointBehavior>("helper");
    QVERIFY(helper);
    // Two updates let a row show what the second keeps from the first; rows with the same point
    // twice show that repeating an update changes nothing. Calling update() directly avoids
    // waiting for the helper's timer.
    helper->setTargetPoint(first);
    helper->update();
    helper->setTargetPoint(second);
    helper->update();
    QCOMPARE(helper->outputXAxis(), xAxis);
    QCOMPARE(helper->outputYAxis(), yAxis);
    // An absolute tolerance, because QCOMPARE compares doubles relative to their size and would
    // reject even a tiny rounding rest where 0 is expected.
    QVERIFY2(qAbs(helper->absoluteRotationDifference() - angle) < 1e-4,
             qPrintable(QString::number(helper->absoluteRotationDifference())));
    // The entity sits at the origin, so the distance is simply the length of the second point:
    // (100, 100) gives about 141.42.
    QVERIFY(qAbs(helper->distanceToTarget() - std::hypot(second.x(), second.y())) < 1e-9);
}

void TestSteerToPointBehavior::targetReachedOncePerTarget() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("")));
    auto* helper = s.find<SteerToPointBehavior>("helper");
    // Counts arrivals over the whole test: the second update at (10, 0) must add none, while a new
    // target point within the threshold must add one.
    QSignalSpy reached(helper, &SteerToPointBehavior::targetReached);
    helper->setTargetPoint(QPointF(100, 0));
    helper->update();
    QCOMPARE(helper->outputYAxis(), 1.0);
    helper->setTargetPoint(QPointF(10, 0)); // within the threshold of 20
    helper->update();
    helper->update();
    QCOMPARE(reached.count(), 1);
    QCOMPARE(helper->outputYAxis(), 0.0);
    // Also 10 away, so the entity is within the threshold from the start; setting a different
    // point alone makes the arrival count again.
    helper->setTargetPoint(QPointF(0, 10));
    helper->update();
    QCOMPARE(reached.count(), 2);
    // Its own timer drives it while enabled; disabled, it stops and updates change nothing.
    auto* timer = helper->findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 16);
    helper->setEnabled(false);
    QVERIFY(!timer->isActive());
    // The same point gave a forward output of 1 at the start of this test, so the 0 below shows
    // that update() did nothing while disabled.
    helper->setTargetPoint(QPointF(100, 0));
    helper->update();
    QCOMPARE(helper->outputYAxis(), 0.0);
    helper->setEnabled(true);
    QVERIFY(timer->isActive());
}

void TestSteerToPointBehavior::targetObjectTakesPrecedenceAndItsDestructionResets() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("targetObject: target; targetPoint: Qt.point(-100, 0)")));
    auto* helper = s.find<SteerToPointBehavior>("helper");
    // Connected after loading, so the target declared in the document is not counted and the
    // single change expected below comes from the deletion.
    QSignalSpy changed(helper, &SteerToPointBehavior::targetItemChanged);
    helper->update();
    // The declared point (-100, 0) would give distance 100 and a backward output; 300 and forward
    // show that the object was used instead.
    QCOMPARE(helper->distanceToTarget(), 300.0);
    QCOMPARE(helper->outputYAxis(), 1.0);
    s.find<QQuickItem>("target")->setPosition(QPointF(0, -300)); // straight above: behind, turn left
    helper->update();
    QCOMPARE(helper->outputXAxis(), -1.0);
    QCOMPARE(helper->outputYAxis(), -1.0);
    // Deleting the item takes it out of its parent's child list, so the scene will not delete it
    // again on teardown.
    delete s.find<QQuickItem>("target");
    QCOMPARE(helper->targetObject(), nullptr);
    // No update() runs between the deletion and these checks: the destruction itself must clear
    // the target and both outputs.
    QCOMPARE(helper->outputXAxis(), 0.0);
    QCOMPARE(helper->outputYAxis(), 0.0);
    QCOMPARE(changed.count(), 1);
    helper->update(); // the point was forgotten by the reset: nothing to steer to
    QCOMPARE(helper->outputYAxis(), 0.0);
    // Had the declared point survived the reset, this would be 100.
    QCOMPARE(helper->distanceToTarget(), 0.0);
}

void TestSteerToPointBehavior::badInputIsRefused_data() {
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QString>("message");
    // Here the helper is the document's root, so there is no enclosing item to act as its owner.
    QTest::newRow("no owner")
        << QByteArray("import QtQuick\nimport Lumo 1.0\nMoveToPointHelper { objectName: 'helper'; "
                      "targetPoint: Qt.point(100, 0) }\n")
        << "WARNING: SteerToPointBehavior: no owningEntity was set, but an owner is required for retrieving "
           "the "
           "position! Thus it will not be activated!";
    // The owner is present in this row, so only the interval is at fault.
    QTest::newRow("zero update interval") << scene("updateInterval: 0")
                                          << "SteerToPointBehavior: WARNING: updateInterval must be above 0 "
                                             "milliseconds, value ignored";
}

void TestSteerToPointBehavior::badInputIsRefused() {
    QFETCH(QByteArray, qml);
    QFETCH(QString, message);
    ItemsTestScene s;
    QVERIFY(s.load(qml));
    // Exactly one message: neither silent nor repeated.
    QCOMPARE(s.logged(message), 1);
    // The helper is the root itself in the row without an owner, and nested in the entity in the
    // other.
    auto* helper = qobject_cast<SteerToPointBehavior*>(s.root())
                       ? qobject_cast<SteerToPointBehavior*>(s.root())
                       : s.find<SteerToPointBehavior>("helper");
    QVERIFY(helper);
    // 16 is the default, so an interval of 0 leaves it standing, and a missing owner does not
    // alter it either.
    QCOMPARE(helper->updateInterval(), 16);
}

QTEST_MAIN(TestSteerToPointBehavior)
#include "tst_steertopointbehavior.moc"
