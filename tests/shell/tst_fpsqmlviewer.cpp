/*
 * Feeds a frame counter fixed millisecond values and checks the frame rate it averages over 25
 * frames. Each row makes 25 calls with 0, then one with the row's elapsed time, and expects the
 * result both from the getter and from the context property that QML reads.
 */
#include "FpsQMLViewer.h"

#include <QQmlContext>
#include <QtTest>

class TestFpsQMLViewer : public QObject {
    Q_OBJECT
private slots:
    void averagesOverTwentyFiveFrames_data();
    void averagesOverTwentyFiveFrames();
};

void TestFpsQMLViewer::averagesOverTwentyFiveFrames_data() {
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("expectedFps");
    QTest::newRow("25 frames in 500 ms") << qint64(500) << 50;
    // 25 * 1000 / 417 is about 59.95, so 59 pins that the rate is cut down, not rounded.
    QTest::newRow("25 frames in 417 ms") << qint64(417) << 59;
    // Faster than a millisecond per frame: no division by zero, the previous value stays.
    QTest::newRow("25 frames in 0 ms") << qint64(0) << 0;
    QTest::newRow("25 frames in 10 ms") << qint64(10) << 2500;
}

void TestFpsQMLViewer::averagesOverTwentyFiveFrames() {
    QFETCH(qint64, elapsedMs);
    QFETCH(int, expectedFps);
    FpsQMLViewer viewer;
    QCOMPARE(viewer.rootContext()->contextProperty(QStringLiteral("avgFps")).toInt(), 0);
    for (int frame = 0; frame < 25; ++frame)
        viewer.countFrame(0);
    QCOMPARE(viewer.avgFps(), 0); // not before the 26th frame
    viewer.countFrame(elapsedMs);
    QCOMPARE(viewer.avgFps(), expectedFps);
    QCOMPARE(viewer.rootContext()->contextProperty(QStringLiteral("avgFps")).toInt(), expectedFps);
}

QTEST_MAIN(TestFpsQMLViewer)
#include "tst_fpsqmlviewer.moc"
