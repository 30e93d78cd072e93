// Saving and loading a level of many entities through the LevelEditor on a real SQLite store.
// A level is saved twice in one run, with frames stepped by a fixed-step animation driver: once in a
// single call (entitiesSavedPerFrame at least the level's size), once spread over frames (the
// editor's default share). Frames come at most 60 a second, as a display would show them: a frame
// that ends early waits for the next tick. For each save it prints how long the GUI thread was held
// at a time (the call, the longest frame), the frames and the time until saveLevelFinished, i.e.
// until the level is in the file; then the time to read it back and create its entities after a
// restart.
//   bench_level [entities=10000]
#include "EntityTypes.h"
#include "FixedStepAnimationDriver.h"
#include "LevelGame.h"
#include "ServiceTypes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.benchlevel"));
    Q_INIT_RESOURCE(lumo_qml);
    registerServiceTypes("Lumo");
    registerEntityTypes("Lumo");
    // The game's log is dropped; the script engine's garbage collection statistics pass through
    // (QT_LOGGING_RULES="qt.qml.gc.statistics=true" shows when it collects and how long it takes).
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && qstrncmp(context.category, "qt.qml.gc", 9) == 0)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    LumoFileUtils fileUtils;
    QElapsedTimer timer;
    struct Save {
        qint64 callMs = 0, longestFrameMs = 0, untilSavedMs = 0;
        int frames = 0, longFrames = 0;
    } saves[2];
    qint64 loadMs = 0;
    int loaded = 0;
    {
        LevelGame game = LevelGame::start(dir.path(), &fileUtils);
        if (!game.root)
            return 1;
        FixedStepAnimationDriver driver;
        driver.install();
        game.addCrates(count, QStringLiteral("{x: i % 400, y: i / 400, weight: i, label: 'crate ' + i}"));
        const int defaultShare = game.run(QStringLiteral("return e.entitiesSavedPerFrame")).toInt();
        for (int round = 0; round < 2; ++round) {
            Save& save = saves[round];
            game.run(QStringLiteral("e.entitiesSavedPerFrame = %1").arg(round == 0 ? count : defaultShare));
            const int savesBefore = game.saves();
            QElapsedTimer total;
            total.start();
            timer.start();
            game.run(QStringLiteral("e.saveCurrentLevel({levelMetaData: {levelName: 'big'}})"));
            save.callMs = timer.elapsed();
            while (game.saves() == savesBefore && total.elapsed() < 60000) {
                timer.start();
                driver.advance(1.0 / 60);
                QCoreApplication::processEvents();
                const qint64 frameNs = timer.nsecsElapsed();
                save.longestFrameMs = std::max(save.longestFrameMs, frameNs / 1000000);
                if (frameNs > 16000000) {
                    ++save.longFrames;
                    std::fprintf(stderr, "  frame %d of the save took %lld ms\n", save.frames,
                                 frameNs / 1000000);
                }
                ++save.frames;
                if (game.saves() == savesBefore && frameNs < 16666667)
                    QThread::usleep(static_cast<unsigned long>((16666667 - frameNs) / 1000));
            }
            if (game.saves() == savesBefore) {
                std::fprintf(stderr, "the save did not finish within a minute\n");
                return 1;
            }
            save.untilSavedMs = total.elapsed();
        }
        game.root.reset();
        game.engine.reset();
    }
    {
        LevelGame game = LevelGame::start(dir.path(), &fileUtils);
        if (!game.root)
            return 1;
        timer.start();
        game.run(QStringLiteral("e.loadSingleLevel(e.authorGeneratedLevels[0])"));
        loadMs = timer.elapsed();
        loaded = game.run(QStringLiteral("return m.getEntityArrayByType('crate').length")).toInt();
    }
    for (int round = 0; round < 2; ++round) {
        const Save& save = saves[round];
        std::printf("save of %d entities %s: GUI thread held %lld ms by the call, at most %lld ms by a "
                    "frame (%d of %d frames over 16 ms), %lld ms until in the file\n",
                    count, round == 0 ? "in one call" : "spread over frames", save.callMs,
                    save.longestFrameMs, save.longFrames, save.frames, save.untilSavedMs);
    }
    std::printf("load and create after a restart: %lld ms (%d entities back)\n", loadMs, loaded);
    return loaded == count ? 0 : 1;
}
