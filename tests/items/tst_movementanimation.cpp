// MovementAnimation: the value after n scheduler steps against the closed form, limits, wrap-around,
// start and stop, and the refusals of bad input.

#include "LumoTask.h"
#include "MovementAnimation.h"
#include "itemstestscene.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Expected values are built from this step and not from kFrame, since the animation advances by
// its interval, whatever the frame's length.
constexpr double kStep = 1.0 / 60;   // the animation's default interval
// Slightly longer than 1/60, so a frame never falls short of a step. The surplus is about 3e-8 s a
// frame, some 6e-5 s after 1800 frames, far too little for an extra step.
constexpr double kFrame = 0.0166667; // the launcher's --dt: one scheduler step per frame

// Builds a box and an animation bound to it. QML rejects a property assigned twice in one object,
// so the default target or property line is left out when the settings bring their own. The search
// is case-sensitive: minPropertyValue and maxPropertyValue do not count as "property:".
QByteArray scene(const QString& property, const QString& settings, const QString& boxSettings = QString()) {
    return QStringLiteral("import QtQuick\nimport Lumo 1.0\n"
                          "Item {\n"
                          "  Item { id: box; objectName: \"box\"; property real level;\n"
                          "         property point spot; %3 }\n"
                          "  MovementAnimation { objectName: \"animation\"; %1 %2 }\n"
                          "}\n")
        .arg(QString::fromLatin1(settings.contains(QLatin1String("target:")) ? "property: \"%1\";"
                                 : settings.contains(QLatin1String("property:"))
                                     ? "target: box;"
                                     : "target: box; property: \"%1\";")
                 .arg(property),
             settings, boxSettings)
        .toUtf8();
}

// Sum over k = 1..n of t * (v0 + k a t): the value after n unclamped steps of length t.
double closedForm(double x0, double v0, double a, int n, double t = kStep) {
    // The speed is raised before it moves the value, so the first step already includes one a * t
    // and the sum has n(n + 1) / 2 terms of a * t * t. For x0 0.5, v0 5, a 3 and 90 steps: 0.5 +
    // 7.5 + 3 * 4095 / 3600 = 11.4125.
    return x0 + n * t * v0 + a * t * t * n * (n + 1) / 2.0;
}

} // namespace

// The tests share no state: each builds its own scene with its own scheduler, advances it by a
// fixed number of frames and then reads the box and the animation.
class TestMovementAnimation : public QObject {
    Q_OBJECT
private slots:
    void valueAfterSteps_data();
    void valueAfterSteps();
    void pointValueAfterSteps_data();
    void pointValueAfterSteps();
    void levelScrollReachesItsSpeedAndKeepsIt();
    void startAndStop();
    void restartContinuesFromChangedValue();
    void updateIntervalChangesTheStep();
    void badInputIsRefused_data();
    void badInputIsRefused();
};

// The velocity column is the animation's speed after the last step, and limits counts the
// limitReached signals over the whole run. Rows on level start at 0.5 or 5.5, see
// valueAfterSteps(); the others start at 0.
void TestMovementAnimation::valueAfterSteps_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<int>("limits");

    QTest::newRow("constant velocity on x") << "x"
                                            << "velocity: 50" << 60 << 50.0 << 50.0 << 0;
    // The speed ends at -20 - 2 * 70 / 30, about -24.67, and y at about -44.71. In QML -70/30 is a
    // real division; the C++ side needs a double operand to match it.
    QTest::newRow("acceleration on y, closed form")
        << "y"
        << "velocity: -20; acceleration: -70/30" << 120 << closedForm(0, -20, -70.0 / 30, 120)
        << -20 - 120 * kStep * 70 / 30 << 0;
    QTest::newRow("acceleration on a custom property")
        << "level"
        << "velocity: 5; acceleration: 3" << 90 << closedForm(0.5, 5, 3, 90) << 5 + 90 * kStep * 3 << 0;
    QTest::newRow("rotation") << "rotation"
                              << "velocity: 90" << 60 << 90.0 << 90.0 << 0;
    // v_k = 2k up to 60 from step 30 on: 29 * 30 / 60 + 11 steps of 1.
    QTest::newRow("maxVelocity caps the speed")
        << "x"
        << "velocity: 0; acceleration: 120; maxVelocity: 60" << 40 << 25.5 << 60.0 << 0;
    // Mirror of the row above: the bound is a signed lower limit, not a limit on the absolute
    // speed.
    QTest::newRow("minVelocity caps a falling speed")
        << "x"
        << "velocity: 0; acceleration: -120; minVelocity: -60" << 40 << -25.5 << -60.0 << 0;
    // 600 per second would be 10 per step; the bound cuts each step to 1, so 30 steps give 30. The
    // reported velocity stays 600, as only the movement is cut.
    QTest::newRow("maxPropertyValueDifference 1 at 600 per second")
        << "x"
        << "velocity: 600; maxPropertyValueDifference: 1" << 30 << 30.0 << 600.0 << 0;
    QTest::newRow("maxPropertyValueDifference keeps the sign")
        << "x"
        << "velocity: -600; maxPropertyValueDifference: 1" << 30 << -30.0 << -600.0 << 0;
    // One pixel per step from 0.5: 100.5 after step 100 wraps to 0, then 10 more steps.
    QTest::newRow("wrap at the maximum")
        << "level"
        << "velocity: 60; minPropertyValue: 0; maxPropertyValue: 100; wrapping: true" << 110 << 10.0 << 60.0
        << 1;
    // 0.5 plus 100 steps of 1 would be 100.5, so step 100 is the first one held at 100. Steps 100
    // to 110 each signal, which makes 11. The velocity stays 60, as reaching a limit does not
    // brake it.
    QTest::newRow("stop at the maximum, limitReached on every update")
        << "level"
        << "velocity: 60; minPropertyValue: 0; maxPropertyValue: 100" << 110 << 100.0 << 60.0 << 11;
    // From 5.5 the value is 0.5 after five steps; the sixth would give -0.5 and puts it at 100
    // instead. Four more steps lead to 96. The overshoot is dropped, not carried over to the other
    // side.
    QTest::newRow("wrap at the minimum")
        << "level"
        << "velocity: -60; minPropertyValue: 0; maxPropertyValue: 100; wrapping: true" << 10 << 96.0 << -60.0
        << 1;
    // Without a minimum there is no value to wrap to, so the maximum holds the value just as it
    // does without wrapping, with the same 11 signals.
    QTest::newRow("wrapping without the opposite limit stops")
        << "level"
        << "velocity: 60; maxPropertyValue: 100; wrapping: true" << 110 << 100.0 << 60.0 << 11;
    // Setting undefined has to count as no limit and not as 0: the value runs freely to 0.5 + 110.
    QTest::newRow("unset limit (undefined) is not applied")
        << "level"
        << "velocity: 60; maxPropertyValue: undefined" << 110 << 110.5 << 60.0 << 0;
}

void TestMovementAnimation::valueAfterSteps() {
    QFETCH(QString, property);
    QFETCH(QString, settings);
    QFETCH(int, steps);
    QFETCH(double, value);
    QFETCH(double, velocity);
    QFETCH(int, limits);

    ItemsTestScene s;
    // The starting level is picked by the sign of the expected velocity, leaving room to move
    // before a limit is met. The half keeps steps of one pixel from landing exactly on a limit,
    // where rounding could decide which step reaches it.
    const double start = property == QLatin1String("level") ? (velocity < 0 ? 5.5 : 0.5) : 0.0;
    QVERIFY(s.load(scene(property, settings + QStringLiteral("; running: true"),
                         QStringLiteral("level: %1").arg(start))));
    auto* animation = s.find<MovementAnimation>("animation");
    QVERIFY(animation);
    QSignalSpy limitSpy(animation, &MovementAnimation::limitReached);
    s.frames(steps, kFrame);
    QObject* box = s.find("box");
    // The tolerance is tight enough to tell the step from the frame time: 60 steps at 50 per
    // second give 50, while 60 frames of 0.0166667 s would give 50.0001.
    QVERIFY(qAbs(box->property(property.toUtf8()).toDouble() - value) < 1e-9);
    QVERIFY(qAbs(animation->velocity().toDouble() - velocity) < 1e-9);
    QCOMPARE(limitSpy.count(), limits);
}

// Every setting here is a point, and each axis is expected to behave like a separate number. Rows
// on spot start at (0.5, 5.5), rows on pos at the origin.
void TestMovementAnimation::pointValueAfterSteps_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QPointF>("value");
    QTest::addColumn<int>("limits");

    QTest::newRow("pos, 10 pixels per second to the right")
        << "pos"
        << "velocity: Qt.point(10, 0)" << 60 << QPointF(10, 0) << 0;
    QTest::newRow("pos with acceleration per axis")
        << "pos"
        << "velocity: Qt.point(5, -20); acceleration: Qt.point(3, -70/30)" << 120
        << QPointF(closedForm(0, 5, 3, 120), closedForm(0, -20, -70.0 / 30, 120)) << 0;
    // Each axis moves 25.5 in 40 steps, as in the scalar rows for maxVelocity and minVelocity: 0.5
    // + 25.5 = 26 and 5.5 - 25.5 = -20.
    QTest::newRow("velocity bounds per axis")
        << "spot"
        << "velocity: Qt.point(0, 0); acceleration: Qt.point(120, -120); maxVelocity: Qt.point(60, 60);"
           " minVelocity: Qt.point(-60, -60)"
        << 40 << QPointF(26, -20) << 0;
    // Both axes would move 10 per step. They are cut to 1 and 2, keeping their signs: 0.5 + 10 * 1
    // and 5.5 - 10 * 2.
    QTest::newRow("difference bound per axis")
        << "spot"
        << "velocity: Qt.point(600, -600); maxPropertyValueDifference: Qt.point(1, 2)" << 10
        << QPointF(10.5, -14.5) << 0;
    // y falls below 0 at step 6 and is held there for steps 6..10: five signals.
    QTest::newRow("value limits per axis")
        << "spot"
        << "velocity: Qt.point(60, -60); minPropertyValue: Qt.point(0, 0); maxPropertyValue: Qt.point(100, "
           "100)"
        << 10 << QPointF(10.5, 0) << 5;
    // x goes to -0.5 in step 1, wraps to 100 and is at 98 after step 3. y goes 3.5, 1.5, -0.5 and
    // wraps to 100 in step 3. The wraps fall in different steps, so there are two signals.
    QTest::newRow("each axis wraps on its own")
        << "spot"
        << "velocity: Qt.point(-60, -120); minPropertyValue: Qt.point(0, 0); maxPropertyValue: Qt.point(100, "
           "100); wrapping: true"
        << 3 << QPointF(98, 100) << 2;
}

void TestMovementAnimation::pointValueAfterSteps() {
    QFETCH(QString, property);
    QFETCH(QString, settings);
    QFETCH(int, steps);
    QFETCH(QPointF, value);
    QFETCH(int, limits);

    ItemsTestScene s;
    // Here running comes before the other settings, in valueAfterSteps() after them; the result
    // must not depend on the written order.
    QVERIFY(s.load(scene(property, QStringLiteral("running: true; ") + settings,
                         QStringLiteral("spot: Qt.point(0.5, 5.5)"))));
    auto* animation = s.find<MovementAnimation>("animation");
    QVERIFY(animation);
    QSignalSpy limitSpy(animation, &MovementAnimation::limitReached);
    s.frames(steps, kFrame);
    auto* box = s.find<QQuickItem>("box");
    // For pos the item's actual position is what counts; spot is declared in the scene's QML and
    // can only be read by name.
    const QPointF p = property == QLatin1String("pos") ? box->position() : box->property("spot").toPointF();
    QVERIFY2(qAbs(p.x() - value.x()) < 1e-9 && qAbs(p.y() - value.y()) < 1e-9,
             qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
    QCOMPARE(limitSpy.count(), limits);
}

void TestMovementAnimation::levelScrollReachesItsSpeedAndKeepsIt() {
    // The game's level: from 20 to 90 pixels per second upwards within 30 seconds.
    ItemsTestScene s;
    // A change of 70 over 30 seconds is 1800 steps of 1/60, so the speed meets its bound just at
    // the end of the first run and the closed form, which knows no bounds, still holds there.
    QVERIFY(s.load(scene("y", "velocity: -20; acceleration: -70/30; minVelocity: -90; running: true")));
    auto* animation = s.find<MovementAnimation>("animation");
    auto* box = s.find<QQuickItem>("box");
    s.frames(1800, kFrame);
    QVERIFY(qAbs(animation->velocity().toDouble() + 90) < 1e-9);
    // The tolerance is wider than in the short runs because rounding errors add up over 1800
    // additions.
    QVERIFY(qAbs(box->y() - closedForm(0, -20, -70.0 / 30, 1800)) < 1e-6);
    const double before = box->y();
    s.frames(600, kFrame);
    QCOMPARE(animation->velocity().toDouble(), -90.0);
    // At the bound a step is 90 / 60 = 1.5 pixels, so 600 steps add 900 upwards.
    QVERIFY(qAbs(box->y() - (before - 600 * 1.5)) < 1e-6);
}

void TestMovementAnimation::startAndStop() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("x", "velocity: 60")));
    auto* animation = s.find<MovementAnimation>("animation");
    auto* box = s.find<QQuickItem>("box");
    // Records the signals of all three connections in one list, which shows their order relative
    // to each other; separate spies would only show counts.
    QStringList order;
    connect(animation, &MovementAnimation::started, [&] { order << "started"; });
    connect(animation, &MovementAnimation::stopped, [&] { order << "stopped"; });
    connect(animation, &MovementAnimation::runningChanged, [&](bool running) {
        order << QStringLiteral("runningChanged(%1)").arg(running ? "true" : "false");
    });
    s.frames(10, kFrame);
    QCOMPARE(box->x(), 0.0); // not running: not registered
    QVERIFY(!s.scheduler().contains(animation));
    QMetaObject::invokeMethod(animation, "start");
    QVERIFY(s.scheduler().contains(animation));
    QMetaObject::invokeMethod(animation, "start"); // unchanged: nothing
    s.frames(10, kFrame);
    QCOMPARE(box->x(), 10.0);
    QMetaObject::invokeMethod(animation, "stop");
    QVERIFY(!s.scheduler().contains(animation));
    s.frames(10, kFrame);
    QCOMPARE(box->x(), 10.0);
    // started and stopped each come before their runningChanged, and the second start() has added
    // nothing. The comparison stands ahead of the next start(), which would add entries.
    QCOMPARE(order, QStringList({"started", "runningChanged(true)", "stopped", "runningChanged(false)"}));
    // Destroying a running animation unregisters it.
    animation->start();
    // If the scheduler kept its entry, the frames below would step a destroyed object.
    delete animation;
    s.frames(2, kFrame);
    QCOMPARE(box->x(), 10.0);
}

void TestMovementAnimation::restartContinuesFromChangedValue() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("x", "velocity: 60; running: true")));
    auto* animation = s.find<MovementAnimation>("animation");
    auto* box = s.find<QQuickItem>("box");
    s.frames(5, kFrame);
    animation->stop();
    box->setX(200);
    animation->start();
    s.frames(5, kFrame);
    // start() reads the property afresh: 200 + 5 steps of 1. Continuing from the value at stop()
    // would give 10.
    QCOMPARE(box->x(), 205.0);
    // While running, changes made by others are overwritten at the next update.
    box->setX(-50);
    s.frames(1, kFrame);
    // The running animation steps from its own stored value, 205, and never reads the -50 back.
    QCOMPARE(box->x(), 206.0);
}

void TestMovementAnimation::updateIntervalChangesTheStep() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("x", "velocity: 30; updateInterval: 30; running: true")));
    auto* animation = s.find<MovementAnimation>("animation");
    auto* box = s.find<QQuickItem>("box");
    // updateInterval is given in updates per second, so 30 becomes a task interval of 1/30 s.
    QCOMPARE(s.scheduler().taskFor(animation)->interval(), 1.0 / 30);
    s.frames(60, kFrame); // one step of 1/30 s every second frame
    // 60 frames make 30 steps, each 30 / 30 = 1 pixel: the distance per second does not depend on
    // the interval.
    QVERIFY(qAbs(box->x() - 30) < 1e-9);
    // Changing the interval of a running animation has to reach the task already registered,
    // without a stop and start.
    animation->setUpdateInterval(60);
    QCOMPARE(s.scheduler().taskFor(animation)->interval(), 1.0 / 60);
}

// Running is expected to be true in every row: a refusal leaves the flag as set, even where
// nothing can move.
void TestMovementAnimation::badInputIsRefused_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("withScheduler");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("running");

    QTest::newRow("no target") << "target: null; velocity: 60; running: true" << true
                               << "WARNING: MovementAnimation: no property or target defined, nothing to do"
                               << true;
    QTest::newRow("no property") << "property: ''; velocity: 60; running: true" << true
                                 << "WARNING: MovementAnimation: no property or target defined, nothing to do"
                                 << true;
    QTest::newRow("target without the property")
        << "property: 'height2'; velocity: 60; running: true" << true
        << "MovementAnimation: WARNING: the target has no property \"height2\", nothing to do" << true;
    QTest::newRow("zero difference bound")
        << "velocity: 60; maxPropertyValueDifference: 0; running: true" << true
        << "MovementAnimation: WARNING: maxPropertyValueDifference must be above 0, value ignored" << true;
    // One component that is not above 0 refuses the whole point; the valid x bound is not kept on
    // its own.
    QTest::newRow("negative difference bound")
        << "velocity: 60; maxPropertyValueDifference: Qt.point(1, -1); running: true" << true
        << "MovementAnimation: WARNING: maxPropertyValueDifference must be above 0, value ignored" << true;
    QTest::newRow("zero updateInterval")
        << "velocity: 60; updateInterval: 0; running: true" << true
        << "MovementAnimation: WARNING: updateInterval must be above 0, value ignored" << true;
    QTest::newRow("no scheduler")
        << "velocity: 60; running: true" << false
        << "MovementAnimation: WARNING: Lumo Scheduler was not found in Context Property!" << true;
}

void TestMovementAnimation::badInputIsRefused() {
    QFETCH(QString, settings);
    QFETCH(bool, withScheduler);
    QFETCH(QString, message);
    QFETCH(bool, running);

    ItemsTestScene s(withScheduler);
    QVERIFY(s.load(scene("x", settings)));
    auto* animation = s.find<MovementAnimation>("animation");
    QVERIFY(animation);
    // Exactly one line is expected, so the message must not come again from another setter or
    // while loading finishes.
    QCOMPARE(s.logged(message), 1);
    QCOMPARE(animation->running(), running);
    s.frames(30, kFrame);
    auto* box = s.find<QQuickItem>("box");
    // Tells the two groups of rows apart by their message: an ignored value leaves a working
    // animation, while a missing target, property or scheduler leaves the box where it is.
    const bool refusedSetting = message.contains(QLatin1String("value ignored"));
    // A refused setting keeps its default; the animation then runs unbounded at 60 updates per second.
    QCOMPARE(box->x(), refusedSetting ? 30.0 : 0.0);
    QCOMPARE(animation->updateInterval(), 60);
    // An invalid variant means that no bound is set. A stored 0 would instead hold the box in
    // place.
    QVERIFY(!animation->maxPropertyValueDifference().isValid());
    // Starting again later does not touch anything either.
    animation->stop();
    animation->start();
    s.frames(2, kFrame);
    // The restart goes on from 30 with two steps of 1 where the animation works; in the other rows
    // it must still leave x at 0.
    QCOMPARE(box->x(), refusedSetting ? 32.0 : 0.0);
}

QTEST_MAIN(TestMovementAnimation)
#include "tst_movementanimation.moc"
