/*
 * Drives a LumoScheduler by hand with chosen frame lengths and checks which steps reach the
 * objects registered with it. The stepping tests register small ISchedulable objects with add(),
 * call update() once per simulated frame and then read the recorded steps or the task returned by
 * taskFor(). Time comes from the arguments of update(), so the results do not depend on a real
 * clock. The misuse test looks at warnings instead, and each expected text has to be announced to
 * QTest before the call that logs it.
 */
#include "ISchedulable.h"
#include "LumoScheduler.h"
#include "LumoTask.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Records every step it receives.
class RecordingSchedulable : public ISchedulable {
public:
    void step(double stepSeconds) override { steps.append(stepSeconds); }
    QList<double> steps;
};

// Removes another schedulable from the scheduler when stepped.
class RemovingSchedulable : public ISchedulable {
public:
    // Neither pointer is owned. Both may be null, which gives an idle object that can be filled in
    // later by assignment.
    RemovingSchedulable(LumoScheduler* scheduler, ISchedulable* victim)
        : m_scheduler(scheduler), m_victim(victim) {}
    void step(double) override {
        // One pass can call step() several times, so the victim is removed on the first call and
        // then forgotten. A second remove() of the same object would log the "not found" warning.
        if (m_victim)
            m_scheduler->remove(m_victim);
        m_victim = nullptr;
    }

private:
    LumoScheduler* m_scheduler;
    ISchedulable* m_victim;
};

} // namespace

class TestLumoScheduler : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void methodChangeReachesRegisteredTasksOnce();
    void misuseLogsAndChangesNothing();
    void pausedTaskIsNotStepped();
    void updateRateKeepsAccumulatedTime();
    void removedDuringPassIsNotSteppedAfterwards_data();
    void removedDuringPassIsNotSteppedAfterwards();
};

void TestLumoScheduler::steps_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("interval");
    QTest::addColumn<QList<double>>("frames");
    QTest::addColumn<QList<double>>("expectedSteps");
    QTest::addColumn<double>("expectedRemainder");

    // Time is stepped off only while it strictly exceeds the interval. With frames of 1/60 s the
    // first leaves 1/60 pending and steps nothing; the second makes 2/60, steps once and leaves
    // 1/60 again. For the long frame, 0.25 is cut to 0.1, and 0.1, 0.07 and 0.04 each exceed 0.03,
    // giving three steps and 0.01 left.
    const double i60 = 1.0 / 60.0;
    QTest::newRow("accumulated: a frame equal to the interval does not step yet")
        << int(LumoScheduler::Accumulated) << i60 << QList<double>{i60} << QList<double>{} << i60;
    QTest::newRow("accumulated: the next frame steps once")
        << int(LumoScheduler::Accumulated) << i60 << QList<double>{i60, i60} << QList<double>{i60} << i60;
    QTest::newRow("accumulated: a long frame is cut to 0.1 s and carries 0.01 s")
        << int(LumoScheduler::Accumulated) << 0.03 << QList<double>{0.25} << QList<double>{0.03, 0.03, 0.03}
        << 0.01;
    QTest::newRow("accumulated: an early frame steps nothing")
        << int(LumoScheduler::Accumulated) << i60 << QList<double>{0.005} << QList<double>{} << 0.005;
    QTest::newRow("none: one step of the frame, cut to 0.1 s")
        << int(LumoScheduler::None) << 0.03 << QList<double>{0.25} << QList<double>{0.1} << 0.0;
    QTest::newRow("none: a short frame steps its own length")
        << int(LumoScheduler::None) << 0.03 << QList<double>{0.02} << QList<double>{0.02} << 0.0;
}

void TestLumoScheduler::steps() {
    QFETCH(int, method);
    QFETCH(double, interval);
    QFETCH(QList<double>, frames);
    QFETCH(QList<double>, expectedSteps);
    QFETCH(double, expectedRemainder);

    LumoScheduler scheduler;
    RecordingSchedulable body;
    scheduler.add(&body, interval);
    // Has to follow add(): the method is handed to tasks already registered, while a new task
    // starts with Accumulated. Set earlier, it would leave the "none" rows accumulating.
    scheduler.setSchedulingMethod(method);
    for (double dt : frames)
        scheduler.update(dt);

    // QCOMPARE leaves the function on a mismatch, so the loop below can index both lists with the
    // same i.
    QCOMPARE(body.steps.size(), expectedSteps.size());
    for (int i = 0; i < expectedSteps.size(); ++i)
        QVERIFY(qAbs(body.steps[i] - expectedSteps[i]) < 1e-12);
    // The remainder has a meaning only when time is accumulated; the 0.0 in the "none" rows is not
    // compared.
    if (method == LumoScheduler::Accumulated)
        QVERIFY(qAbs(scheduler.taskFor(&body)->accumulated() - expectedRemainder) < 1e-9);
}

void TestLumoScheduler::methodChangeReachesRegisteredTasksOnce() {
    LumoScheduler scheduler;
    RecordingSchedulable a;
    scheduler.add(&a, 0.02);
    QSignalSpy spy(&scheduler, &LumoScheduler::schedulingMethodChanged);

    scheduler.setSchedulingMethod(LumoScheduler::None);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(scheduler.taskFor(&a)->schedulingMethod(), int(LumoScheduler::None));

    // Setting the method it already has must not emit the signal again, so the count stays at 1.
    scheduler.setSchedulingMethod(LumoScheduler::None);
    QCOMPARE(spy.count(), 1);

    // A task added later starts with Accumulated, whatever the scheduler's method is.
    RecordingSchedulable b;
    scheduler.add(&b, 0.02);
    QCOMPARE(scheduler.taskFor(&b)->schedulingMethod(), int(LumoScheduler::Accumulated));
}

void TestLumoScheduler::misuseLogsAndChangesNothing() {
    LumoScheduler scheduler;
    RecordingSchedulable a;

    // With no tasks, pause and rate changes are silent.
    scheduler.setPaused(&a, true);
    scheduler.setUpdateRate(&a, 1.0);

    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: No schedulable element found! Schedulable element not added!");
    scheduler.add(nullptr, 0.1);
    scheduler.add(&a, 0.1);
    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: Schedulable element already sheduling! Schedulable element not added!");
    // A second add() of the same object is refused as a whole: the first interval of 0.1 stays and
    // 0.5 is dropped.
    scheduler.add(&a, 0.5);
    QCOMPARE(scheduler.taskFor(&a)->interval(), 0.1);

    RecordingSchedulable stranger;
    QTest::ignoreMessage(
        QtWarningMsg,
        "WARNING: No shedulable element found! Pause state of Schedulable element not changed!");
    scheduler.setPaused(&stranger, true);
    QTest::ignoreMessage(
        QtWarningMsg, "WARNING: No shedulable element found! UpdateRate of Schedulable element not removed!");
    scheduler.setUpdateRate(nullptr, 1.0);
    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: No shedulable element found! Schedulable element not removed!");
    scheduler.remove(nullptr);
    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: Schedulable element not found! Schedulable element not removed!");
    scheduler.remove(&stranger);
    QVERIFY(scheduler.contains(&a));

    QTest::ignoreMessage(QtWarningMsg, "SchedulableTask: WARNING: No schedulable found, task will not run!");
    // The warning comes from the constructor, which is why it is announced one line earlier. A
    // task without a schedulable starts out paused.
    LumoTask orphan(nullptr, nullptr, 0.1);
    QVERIFY(orphan.paused());
    orphan.update(1.0); // must not dereference the missing schedulable
}

void TestLumoScheduler::pausedTaskIsNotStepped() {
    LumoScheduler scheduler;
    RecordingSchedulable a;
    // Powers of two are exact in binary, so the strict comparison with the interval is not blurred
    // by rounding.
    scheduler.add(&a, 1.0 / 64);
    scheduler.setPaused(&a, true);
    scheduler.update(1.0 / 16);
    QVERIFY(a.steps.isEmpty());
    scheduler.setPaused(&a, false);
    // Time that passed during the pause is not made up. Had the first frame been kept, eight
    // intervals would be pending here and seven steps would follow instead of three.
    scheduler.update(1.0 / 16);
    QCOMPARE(a.steps.size(), 3); // four intervals pending: the last one is not strictly exceeded
}

void TestLumoScheduler::updateRateKeepsAccumulatedTime() {
    LumoScheduler scheduler;
    RecordingSchedulable a;
    scheduler.add(&a, 0.1);
    scheduler.update(0.05);
    scheduler.setUpdateRate(&a, 0.02);
    QCOMPARE(scheduler.taskFor(&a)->accumulated(), 0.05);
    // A frame of zero length adds no time but still works off what is pending: 0.05 exceeds 0.02,
    // then 0.03 does, and the remaining 0.01 does not, so two steps follow.
    scheduler.update(0.0);
    QCOMPARE(a.steps.size(), 2);
    QCOMPARE(a.steps.first(), 0.02);
}

void TestLumoScheduler::removedDuringPassIsNotSteppedAfterwards_data() {
    QTest::addColumn<bool>("removerFirst");
    QTest::addColumn<int>("victimSteps");
    // A pass steps objects in address order, each through all of its due intervals.
    QTest::newRow("removed before its turn: never stepped") << true << 0;
    QTest::newRow("removed after its turn: only that pass") << false << 3;
}

void TestLumoScheduler::removedDuringPassIsNotSteppedAfterwards() {
    QFETCH(bool, removerFirst);
    QFETCH(int, victimSteps);
    LumoScheduler scheduler;
    // One block of memory, so that the address order of the three (the stepping order) is known.
    struct Objects {
        RecordingSchedulable first;
        RemovingSchedulable remover{nullptr, nullptr};
        RecordingSchedulable middle;
        RemovingSchedulable lastRemover{nullptr, nullptr};
    } objects;
    RecordingSchedulable& victim = objects.middle;
    RemovingSchedulable remover(&scheduler, &victim);
    RemovingSchedulable& placed = removerFirst ? objects.remover : objects.lastRemover;
    // Copies the scheduler and victim pointers into the chosen slot. Only the slot inside the
    // block is registered, because its address relative to the victim decides who is stepped
    // first.
    placed = remover;
    const double interval = 1.0 / 64, frame = 1.0 / 16;
    scheduler.add(&objects.first, interval);
    scheduler.add(&victim, interval);
    scheduler.add(&placed, interval);
    scheduler.update(frame);
    scheduler.update(frame);
    QVERIFY(!scheduler.contains(&victim));
    // The first frame holds four intervals and gives 3 steps, leaving one pending; the second then
    // holds five and gives 4. The count shows that a removal in mid-pass does not disturb the
    // other objects.
    QCOMPARE(objects.first.steps.size(), 3 + 4);
    QCOMPARE(victim.steps.size(), victimSteps);
}

QTEST_GUILESS_MAIN(TestLumoScheduler)
#include "tst_lumoscheduler.moc"
