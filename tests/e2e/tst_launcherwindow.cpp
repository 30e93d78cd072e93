// End-to-end in a window on an X server (CTest runs it under xvfb-run): a fixed-step run (--dt) moves
// Qt's animations by exactly one step per frame in a window too, so that it draws every frame and
// ends on the same picture as the headless run.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString output;
};

Run runLumo(const QStringList& arguments, bool headless) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QSG_RENDER_LOOP")); // the engine's own choice is under test
    if (!headless) {
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("SDL_VIDEODRIVER"));
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList all = arguments;
    if (headless)
        all.insert(1, QStringLiteral("--headless"));
    process.start(QStringLiteral(LUMO_EXECUTABLE), all);
    Run run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        run.output = QStringLiteral("timed out");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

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
            const Run run =
                runLumo({"run", "--renderer", renderer, "--frames", "40", "--dt", "0.0166667", "--stats",
                         "--screenshot", shot, QStringLiteral(E2E_GAMES_DIR "/moving/main.qml")},
                        headless);
            QVERIFY2(run.exitCode == 0, qPrintable(run.output));
            if (!headless && renderer == QLatin1String("cocos")) {
                // The frames after the first quarter: every one moved the square and was drawn.
                QCOMPARE(statsField(run.output, "frames"), 30);
                QCOMPARE(statsField(run.output, "drawn"), 30);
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
};

QTEST_MAIN(TestLauncherWindow)
#include "tst_launcherwindow.moc"
