// Saving and loading a level of many entities through the LevelEditor on a real SQLite store.
// A level is saved twice in one run, with frames stepped by a fixed-step animation driver: once in a
// single call (entitiesSavedPerFrame at least the level's size), once spread over frames (the
// editor's default share). For each it prints how long the GUI thread was held at a time (the call,
// the longest frame), the frames and the time until saveLevelFinished, i.e. until the level is in the
// file; then the time to read it back and create its entities after a restart.
//   bench_level [entities=10000]
#include "EntityTypes.h"
#include "FixedStepAnimationDriver.h"
#include "LumoFileUtils.h"
#include "ServiceTypes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const char* const kMain = "import QtQuick\nimport Lumo 1.0\n"
                          "Item {\n"
                          "  property alias editor: levelEditor\n"
                          "  property alias manager: entityManager\n"
                          "  Item { id: level }\n"
                          "  EntityManager { id: entityManager; entityContainer: level\n"
                          "    dynamicCreationEntityList: [Qt.resolvedUrl(\"Crate.qml\")] }\n"
                          "  property int saves: 0\n"
                          "  LevelEditor { id: levelEditor; toStoreEntityTypes: [\"crate\"]\n"
                          "    onSaveLevelFinished: saves += 1 }\n"
                          "}\n";
const char* const kCrate = "import QtQuick\nimport Lumo 1.0\n"
                           "EntityBase { entityType: \"crate\"; property int weight; property string label;"
                           " toStoreProperties: [\"weight\", \"label\"] }\n";

void write(const QString& path, const char* text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

struct Game {
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> root;
    QVariant run(const QString& body) {
        QQmlExpression expression(qmlContext(root.get()), root.get(),
                                  QStringLiteral("(function() { var e = editor, m = manager; ") + body +
                                      QStringLiteral(" })()"));
        const QVariant result = expression.evaluate();
        if (expression.hasError())
            std::fprintf(stderr, "script error: %s\n", qPrintable(expression.error().toString()));
        return result;
    }
};

Game start(const QTemporaryDir& dir, LumoFileUtils& fileUtils) {
    Game game;
    game.engine = std::make_unique<QQmlEngine>();
    game.engine->addImportPath(QStringLiteral("qrc:/qml"));
    game.engine->setOfflineStoragePath(dir.filePath(QStringLiteral("store")));
    game.engine->rootContext()->setContextProperty(QStringLiteral("fileUtils"), &fileUtils);
    QQmlComponent component(game.engine.get(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("Main.qml"))));
    game.root.reset(component.create());
    if (!game.root)
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return game;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.benchlevel"));
    Q_INIT_RESOURCE(lumo_qml);
    registerServiceTypes("Lumo");
    registerEntityTypes("Lumo");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("Main.qml")), kMain);
    write(dir.filePath(QStringLiteral("Crate.qml")), kCrate);
    LumoFileUtils fileUtils;
    QElapsedTimer timer;
    struct Save {
        qint64 callMs = 0, longestFrameMs = 0, untilSavedMs = 0;
        int frames = 0, longFrames = 0;
    } saves[2];
    qint64 loadMs = 0;
    int loaded = 0;
    {
        Game game = start(dir, fileUtils);
        if (!game.root)
            return 1;
        FixedStepAnimationDriver driver;
        driver.install();
        game.run(
            QStringLiteral("for (var i = 0; i < %1; ++i) m.createEntityFromEntityTypeAndVariationType("
                           "{entityType: 'crate', x: i % 400, y: i / 400, weight: i, label: 'crate ' + i})")
                .arg(count));
        const int defaultShare = game.run(QStringLiteral("return e.entitiesSavedPerFrame")).toInt();
        for (int round = 0; round < 2; ++round) {
            Save& save = saves[round];
            game.run(QStringLiteral("e.entitiesSavedPerFrame = %1").arg(round == 0 ? count : defaultShare));
            const int savesBefore = game.root->property("saves").toInt();
            QElapsedTimer total;
            total.start();
            timer.start();
            game.run(QStringLiteral("e.saveCurrentLevel({levelMetaData: {levelName: 'big'}})"));
            save.callMs = timer.elapsed();
            while (game.root->property("saves").toInt() == savesBefore && save.frames < 100000) {
                timer.start();
                driver.advance(1.0 / 60);
                QCoreApplication::processEvents();
                save.longestFrameMs = std::max(save.longestFrameMs, timer.elapsed());
                if (timer.elapsed() > 16)
                    ++save.longFrames;
                ++save.frames;
            }
            save.untilSavedMs = total.elapsed();
        }
        game.root.reset();
        game.engine.reset();
    }
    {
        Game game = start(dir, fileUtils);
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
