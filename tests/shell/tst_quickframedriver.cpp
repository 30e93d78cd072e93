// QuickFrameDriver: the engine's scheduler under the QML renderer is stepped once per painted frame of
// the window (or by the run's own frame loop under a fixed step), never while the game is paused.

#include "ISchedulable.h"
#include "LumoScheduler.h"
#include "QuickFrameDriver.h"

#include <QQuickWindow>
#include <QtTest>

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

QTEST_MAIN(TestQuickFrameDriver)
#include "tst_quickframedriver.moc"
