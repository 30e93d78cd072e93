// FixedStepAnimationDriver: animations advance by exactly the fixed step, also when one starts after a
// time in which no animation ran.

#include "FixedStepAnimationDriver.h"

#include <QCoreApplication>
#include <QVariantAnimation>
#include <QtTest>

class TestFixedStepAnimationDriver : public QObject {
    Q_OBJECT
private slots:
    void animationStartedAfterIdleFramesDoesNotJump_data();
    void animationStartedAfterIdleFramesDoesNotJump();

private:
    FixedStepAnimationDriver m_driver;
};

void TestFixedStepAnimationDriver::animationStartedAfterIdleFramesDoesNotJump_data() {
    QTest::addColumn<int>("idleFrames");
    QTest::newRow("at once") << 0;
    QTest::newRow("after 2 idle frames") << 2;
    QTest::newRow("after 60 idle frames") << 60;
}

void TestFixedStepAnimationDriver::animationStartedAfterIdleFramesDoesNotJump() {
    QFETCH(int, idleFrames);
    static bool installed = false;
    if (!installed) {
        m_driver.install();
        installed = true;
    }
    auto frame = [&] {
        QCoreApplication::processEvents();
        m_driver.advance(0.010);
    };
    // A first animation runs to its end, then nothing runs for a while.
    QVariantAnimation first;
    first.setDuration(50);
    first.setStartValue(0.0);
    first.setEndValue(1.0);
    first.start();
    for (int i = 0; i < 20; ++i)
        frame();
    QCOMPARE(first.state(), QAbstractAnimation::Stopped);
    for (int i = 0; i < idleFrames; ++i)
        frame();

    QVariantAnimation second;
    second.setDuration(1000);
    second.setStartValue(0.0);
    second.setEndValue(1.0);
    second.start();
    int previous = 0;
    int moving = 0;
    for (int i = 0; i < 30; ++i) {
        frame();
        const int now = second.currentTime();
        QVERIFY2(now - previous <= 10,
                 qPrintable(QStringLiteral("frame %1: %2 ms after %3 ms").arg(i).arg(now).arg(previous)));
        if (now > previous)
            ++moving;
        previous = now;
    }
    QVERIFY(moving >= 25); // it does move, one step per frame once started
}

QTEST_MAIN(TestFixedStepAnimationDriver)
#include "tst_fixedstepanimationdriver.moc"
