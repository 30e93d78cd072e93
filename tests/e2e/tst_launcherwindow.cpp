// End-to-end in a window on an X server (CTest runs it under xvfb-run): a fixed-step run (--dt) moves
// Qt's animations by exactly one step per frame in a window too, so that it draws every frame and
// ends on the same picture as the headless run; on Qt's own clock, a press held inside a Flickable is
// a press-and-hold.
#include "LumoRun.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int statsField(const QString& output, const char* key) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\b%1 (\\d+)").arg(QLatin1String(key))).match(output);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TestLauncherWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (CTest runs it under xvfb-run)");
    }

    void fixedStepAnimatesEveryFrameInAWindow_data() {
        QTest::addColumn<QString>("renderer");
        QTest::newRow("cocos") << QStringLiteral("cocos");
        QTest::newRow("qml") << QStringLiteral("qml");
    }
    void fixedStepAnimatesEveryFrameInAWindow() {
        QFETCH(QString, renderer);
        QTemporaryDir dir;
        QImage shots[2];
        for (bool headless : {false, true}) {
            const QString shot =
                dir.filePath(headless ? QStringLiteral("headless.png") : QStringLiteral("window.png"));
            QStringList arguments = {"run",
                                     "--renderer",
                                     renderer,
                                     "--frames",
                                     "40",
                                     "--dt",
                                     "0.0166667",
                                     "--stats",
                                     "--screenshot",
                                     shot,
                                     QStringLiteral(E2E_GAMES_DIR "/moving/main.qml")};
            QProcessEnvironment window; // the test's own environment asks for offscreen drawing
            if (headless) {
                arguments.insert(1, QStringLiteral("--headless"));
            } else {
                window.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
                window.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("x11"));
            }
            const LumoRun run = runLumo(arguments, QString(), window);
            QVERIFY2(run.exitCode == 0, qPrintable(run.output));
            if (!headless && renderer == QLatin1String("cocos")) {
                // The frames after the first quarter: every one moved the square and was drawn, the
                // region about the square only.
                QCOMPARE(statsField(run.output, "frames"), 30);
                QCOMPARE(statsField(run.output, "drawn"), 30);
                QCOMPARE(statsField(run.output, "partial"), 30);
            }
            shots[headless ? 1 : 0] = QImage(shot).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(!shots[headless ? 1 : 0].isNull(), qPrintable(run.output));
        }
        QCOMPARE(shots[0].size(), shots[1].size());
        // Both runs end with the square at the same place (frame 40 of 1/60 s: x = 140 * 40 / 60).
        const int squareX = 140 * 40 / 60;
        QCOMPARE(shots[0].pixelColor(squareX + 10, 60), QColor(255, 0, 0));
        QCOMPARE(shots[1].pixelColor(squareX + 10, 60), QColor(255, 0, 0));
        QCOMPARE(shots[0].pixelColor(squareX - 10, 60), QColor(0x20, 0x30, 0x40));
    }

    void pressAndHoldInsideAFlickableOnQtsClock_data() { fixedStepAnimatesEveryFrameInAWindow_data(); }
    // No --dt: the MouseArea times the hold with Qt's own timer. The press is held for 90 frames, which
    // no renderer draws faster than 60 a second: at least 1.5 s, well over Qt's 800 ms.
    void pressAndHoldInsideAFlickableOnQtsClock() {
        QFETCH(QString, renderer);
        QTemporaryDir dir;
        const QString script =
            writeInputScript(dir.path(), QStringLiteral("10 mouse-down 100 100\n100 mouse-up 100 100\n"
                                                        "105 click 100 100"));
        QVERIFY(!script.isEmpty());
        QProcessEnvironment window;
        window.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        window.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("x11"));
        const LumoRun run = runLumo({"run", "--renderer", renderer, "--frames", "110", "--input", script,
                                     QStringLiteral(E2E_GAMES_DIR "/hold/main.qml")},
                                    QString(), window);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QCOMPARE(linesAfter(run.output, QStringLiteral("HOLD ")),
                 QStringList({"pressed", "pressAndHold", "pressed", "clicked"}));
    }
};

QTEST_MAIN(TestLauncherWindow)
#include "tst_launcherwindow.moc"
