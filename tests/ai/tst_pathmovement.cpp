// PathMovement: an entity moved along waypoints by QML animations under a fixed step: durations,
// positions and headings along the way, waypoint and completion signals, loops, pause and reset.

#include "itemstestscene.h"

#include <QtTest>

namespace {

// One frame at 60 Hz. At the 100 units per second that the duration rows imply, a frame moves the
// entity by about 1.67, more than the 0.5 tolerance used below, so one frame too many or too few
// fails a position check taken mid-path.
constexpr double kFrame = 1.0 / 60;

// Settings are pasted into the PathMovement body, so they may hold several properties separated by
// semicolons or line breaks. The handlers append to scene.log as the signals arrive, which lets a
// test check both their number and their order with one string.
QByteArray scene(const QString& settings) {
    return QStringLiteral("import QtQuick\nimport Lumo 1.0\n"
                          "Item {\n"
                          "  id: scene\n"
                          "  property var log: []\n"
                          "  Item { id: entity; objectName: 'entity'\n"
                          "    PathMovement { id: path; objectName: 'path'; %1\n"
                          "      onWaypointReached: function (i) { scene.log.push('reached:' + i) }\n"
                          "      onPathCompleted: scene.log.push('completed')\n"
                          "    }\n"
                          "  }\n"
                          "}\n")
        .arg(settings)
        .toUtf8();
}

// Two legs of 50, so 100 in all; a looping path adds the way back from (50, 50) to (0, 0), about
// 70.7.
const char* kTriangle = "waypoints: [{x: 0, y: 0}, {x: 50, y: 0}, {x: 50, y: 50}]";

} // namespace

class TestPathMovement : public QObject {
    Q_OBJECT
private slots:
    void followsThePath_data();
    void followsThePath();
    void pauseAndReset();
    void badPathsDoNotMove_data();
    void badPathsDoNotMove();
};

// Frame counts stand for times: 15 frames are 0.25 s and cover 25 units. The duration column is
// one pass over the path in milliseconds, 100 units at 100 per second being 1000.
void TestPathMovement::followsThePath_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QPointF>("position"); // (-1, -1): not checked
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("running");

    const QString triangle = QLatin1String(kTriangle);
    QTest::newRow("half way along the first segment")
        << triangle << 1000 << 15 << QPointF(25, 0) << 0.0 << "" << true;
    // 45 frames are 0.75 s, so 75 units: 50 along x, then 25 down. As y grows downwards, heading
    // down is a rotation of 90.
    QTest::newRow("half way along the second, turned down")
        << triangle << 1000 << 45 << QPointF(50, 25) << 90.0 << "reached:1" << true;
    // 75 frames run 0.25 s past the end, so the row also shows that the entity stays at the last
    // waypoint.
    QTest::newRow("whole path: completed at the last waypoint")
        << triangle << 1000 << 75 << QPointF(50, 50) << 90.0 << "reached:1 reached:2 completed" << false;
    // A looping pass includes the way back: 170.7 units take 1.707 s. The last pass ends at the
    // last waypoint without it, so the whole run takes 1.707 + 1 = 2.707 s, well within the 4 s of
    // 240 frames. Waypoint 0 is reported on the return, not at the start.
    QTest::newRow("two loops lead back to the start")
        << triangle + "; loops: 2" << 1707 << 240 << QPointF(50, 50) << 90.0
        << "reached:1 reached:2 reached:0 reached:1 reached:2 completed" << false;
    // 150 frames are 2.5 s, which is 0.793 s into the second pass and so on the downward leg,
    // after waypoint 1 was reported again.
    QTest::newRow("endless loop") << triangle + "; loops: Animation.Infinite" << 1707 << 150
                                  << QPointF(-1, -1) << 90.0 << "reached:1 reached:2 reached:0 reached:1"
                                  << true;
    QTest::newRow("double velocity") << triangle + "; velocity: 200" << 500 << 40 << QPointF(50, 50) << 90.0
                                     << "reached:1 reached:2 completed" << false;
    QTest::newRow("no turning") << triangle + "; rotationAnimationEnabled: false" << 1000 << 45
                                << QPointF(50, 25) << 0.0 << "reached:1" << true;
    QTest::newRow("not running until started")
        << triangle + "; running: false" << 1000 << 30 << QPointF(0, 0) << 0.0 << "" << false;
}

void TestPathMovement::followsThePath() {
    QFETCH(QString, settings);
    QFETCH(int, duration);
    QFETCH(int, frames);
    QFETCH(QPointF, position);
    QFETCH(double, rotation);
    QFETCH(QString, log);
    QFETCH(bool, running);

    ItemsTestScene s;
    QVERIFY(s.load(scene(settings)));
    QObject* path = s.find("path");
    auto* entity = s.find<QQuickItem>("entity");
    // The duration must be known right after loading, before a frame has run.
    QCOMPARE(path->property("completePathAnimationDuration").toInt(), duration);
    s.frames(frames, kFrame);
    QVERIFY2(position.x() < 0 ||
                 (qAbs(entity->x() - position.x()) < 0.5 && qAbs(entity->y() - position.y()) < 0.5),
             qPrintable(QStringLiteral("%1, %2").arg(entity->x()).arg(entity->y())));
    QVERIFY2(qAbs(entity->rotation() - rotation) < 0.5, qPrintable(QString::number(entity->rotation())));
    QCOMPARE(s.evaluate("log.join(' ')").toString(), log);
    QCOMPARE(path->property("running").toBool(), running);
}

// Only unpaused frames count: 15 + 20 = 35 frames are 0.583 s, or 58.3 units, which puts the
// entity at about (50, 8.3). If the 30 paused frames counted too, the path would be over at (50,
// 50).
void TestPathMovement::pauseAndReset() {
    ItemsTestScene s;
    QVERIFY(s.load(scene(QLatin1String(kTriangle))));
    QObject* path = s.find("path");
    auto* entity = s.find<QQuickItem>("entity");
    s.frames(15, kFrame);
    path->setProperty("paused", true);
    s.frames(30, kFrame);
    QVERIFY(qAbs(entity->x() - 25) < 0.5);
    path->setProperty("paused", false);
    s.frames(20, kFrame); // the first segment ends, the second turns down
    QCOMPARE(entity->x(), 50.0);
    QVERIFY(entity->y() > 0 && entity->y() < 10);
    // The reset must act at once, without a frame in between, and leave the path running.
    QMetaObject::invokeMethod(path, "reset");
    QCOMPARE(entity->position(), QPointF(0, 0));
    QCOMPARE(path->property("currentWaypointIndex").toInt(), 0);
    QCOMPARE(path->property("running").toBool(), true);
    QMetaObject::invokeMethod(path, "stop");
    QMetaObject::invokeMethod(path, "start");
    s.frames(15, kFrame);
    QVERIFY(qAbs(entity->x() - 25) < 0.5);
}

void TestPathMovement::badPathsDoNotMove_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("message");
    QTest::newRow("no waypoints")
        << ""
        << "WARNING: PathMovementFast: no waypoints were defined - thus no animation "
           "can be started!";
    QTest::newRow("one waypoint")
        << "waypoints: [{x: 10, y: 10}]"
        << "WARNING: PathMovementFast: a path needs at least two waypoints - thus no "
           "animation can be started!";
    QTest::newRow("zero velocity")
        << QString::fromLatin1(kTriangle) + "; velocity: 0"
        << "WARNING: PathMovementFast: velocity must be above 0 - thus no animation "
           "can be started!";
}

// The entity is put at x = 7, which no waypoint in the rows uses, so a jump to the start of the
// path would show as clearly as a movement along it.
void TestPathMovement::badPathsDoNotMove() {
    QFETCH(QString, settings);
    QFETCH(QString, message);
    ItemsTestScene s;
    // The line break ends the last property of the row, which has no semicolon, before the handler
    // follows.
    QVERIFY(s.load(scene(settings + QStringLiteral("\nComponent.onCompleted: entity.x = 7"))));
    // Exactly one: a repeated warning fails like a missing one. It has to come during loading, as
    // no frame has run yet.
    QCOMPARE(s.logged(message), 1);
    s.frames(30, kFrame);
    auto* entity = s.find<QQuickItem>("entity");
    QCOMPARE(entity->position(), QPointF(7, 0));
    QCOMPARE(s.evaluate("log.join(' ')").toString(), QString());
}

QTEST_MAIN(TestPathMovement)
#include "tst_pathmovement.moc"
