// Saving and loading a level of many entities through the LevelEditor on a real SQLite store:
// prints the time to collect and store the level, to write it to the file, and to read it back and
// create its entities after a restart.
//   bench_level [entities=10000]
#include "EntityTypes.h"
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
                          "  LevelEditor { id: levelEditor; toStoreEntityTypes: [\"crate\"] }\n"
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
    qint64 saveMs = 0, writeMs = 0, loadMs = 0;
    int loaded = 0;
    {
        Game game = start(dir, fileUtils);
        if (!game.root)
            return 1;
        game.run(
            QStringLiteral("for (var i = 0; i < %1; ++i) m.createEntityFromEntityTypeAndVariationType("
                           "{entityType: 'crate', x: i % 400, y: i / 400, weight: i, label: 'crate ' + i})")
                .arg(count));
        timer.start();
        game.run(QStringLiteral("e.saveCurrentLevel({levelMetaData: {levelName: 'big'}})"));
        saveMs = timer.elapsed();
        timer.start();
        game.root.reset();
        game.engine.reset(); // writes everything pending
        writeMs = timer.elapsed();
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
    std::printf("level of %d entities: save %lld ms on the GUI thread (+%lld ms until in the file), "
                "load and create %lld ms (%d entities back)\n",
                count, saveMs, writeMs, loadMs, loaded);
    return loaded == count ? 0 : 1;
}
