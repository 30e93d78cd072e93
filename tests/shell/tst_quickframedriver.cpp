// QuickFrameDriver: the engine's scheduler under the QML renderer is stepped once per painted frame of
// the window (or by the run's own frame loop under a fixed step), never while the game is paused; the
// application in the background (hidden, suspended, its window minimised) pauses the whole frame and
// says so, and coming back resumes it.

#include "ISchedulable.h"
#include "LumoScheduler.h"
#include "QuickFrameDriver.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

struct CountingSchedulable : ISchedulable {
    int steps = 0;
    void step(double) override { ++steps; }
};

} // namespace

class TestQuickFrameDriver : public QObject {
    Q_OBJECT
private slots:
    void stepsOncePerFrame_data();
    void stepsOncePerFrame();
    void backgroundPausesTheFrame_data();
    void backgroundPausesTheFrame();
};

void TestQuickFrameDriver::stepsOncePerFrame_data() {
    QTest::addColumn<double>("fixedStep");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("painted");    // frames the window paints
    QTest::addColumn<int>("loopFrames"); // step() calls of a scripted run's frame loop
    QTest::addColumn<int>("steps");
    QTest::newRow("wall clock: every painted frame") << 0.0 << false << 3 << 0 << 3;
    QTest::newRow("wall clock, game paused") << 0.0 << true << 3 << 0 << 0;
    QTest::newRow("fixed step: the frame loop only, however often the window paints")
        << 0.02 << false << 5 << 2 << 2;
    QTest::newRow("fixed step, game paused") << 0.02 << true << 0 << 2 << 0;
}

void TestQuickFrameDriver::stepsOncePerFrame() {
    QFETCH(double, fixedStep);
    QFETCH(bool, paused);
    QFETCH(int, painted);
    QFETCH(int, loopFrames);
    QFETCH(int, steps);
    QQuickWindow window;
    LumoScheduler scheduler;
    CountingSchedulable counter;
    scheduler.add(&counter, 1.0 / 60);
    scheduler.setSchedulingMethod(LumoScheduler::None); // one step per pass, whatever its length
    QObject system;
    system.setProperty("gamePaused", paused);
    QuickFrameDriver driver(&window, &scheduler, &system, fixedStep);
    for (int i = 0; i < painted; ++i)
        emit window.afterAnimating(); // what the window emits in every frame it paints
    for (int i = 0; i < loopFrames; ++i)
        driver.step(fixedStep);
    QCOMPARE(counter.steps, steps);
    scheduler.remove(&counter);
}

void TestQuickFrameDriver::backgroundPausesTheFrame_data() {
    QTest::addColumn<int>("state"); // Qt::ApplicationState sent, or -1 for a minimised window
    QTest::addColumn<bool>("paused");
    QTest::newRow("application hidden") << int(Qt::ApplicationHidden) << true;
    QTest::newRow("application suspended") << int(Qt::ApplicationSuspended) << true;
    QTest::newRow("window minimised") << -1 << true;
    QTest::newRow("application inactive (another window has the focus)")
        << int(Qt::ApplicationInactive) << false;
}

void TestQuickFrameDriver::backgroundPausesTheFrame() {
    QFETCH(int, state);
    QFETCH(bool, paused);
    QQuickWindow window;
    LumoScheduler scheduler;
    CountingSchedulable counter;
    scheduler.add(&counter, 1.0 / 60);
    scheduler.setSchedulingMethod(LumoScheduler::None);
    QuickFrameDriver driver(&window, &scheduler, nullptr, 0.02);
    QCOMPARE(QuickFrameDriver::forWindow(&window), &driver);
    QSignalSpy pausedSpy(&driver, &QuickFrameDriver::applicationPaused);
    QSignalSpy resumedSpy(&driver, &QuickFrameDriver::applicationResumed);
    QSignalSpy frames(&driver, &QuickFrameDriver::frameAdvanced);
    driver.step(0.02);
    if (state < 0)
        window.setWindowStates(Qt::WindowMinimized);
    else
        QWindowSystemInterface::handleApplicationStateChanged(Qt::ApplicationState(state), true);
    QWindowSystemInterface::flushWindowSystemEvents();
    driver.step(0.02);
    QCOMPARE(pausedSpy.count(), paused ? 1 : 0);
    QCOMPARE(counter.steps, paused ? 1 : 2);
    QCOMPARE(frames.count(), paused ? 1 : 2);
    // Back in front: the frames go on.
    if (state < 0)
        window.setWindowStates(Qt::WindowNoState);
    QWindowSystemInterface::handleApplicationStateChanged(Qt::ApplicationActive, true);
    QWindowSystemInterface::flushWindowSystemEvents();
    driver.step(0.02);
    QCOMPARE(resumedSpy.count(), paused ? 1 : 0);
    QCOMPARE(counter.steps, paused ? 2 : 3);
    scheduler.remove(&counter);
}

QTEST_MAIN(TestQuickFrameDriver)
#include "tst_quickframedriver.moc"
