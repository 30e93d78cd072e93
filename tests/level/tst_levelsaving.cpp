// Saving a large level makes almost no script objects: the entities' records are written natively
// into one text that stays native, and the saved level's entity maps read themselves from it only
// when script code first uses them. With thousands of entities alive every garbage collection of the
// script heap takes longer than a frame, so a save that filled the heap would start one. Measured
// with the collector held off, as the growth of the script heap from the call until
// saveLevelFinished.

#include "EntityTypes.h"
#include "FixedStepAnimationDriver.h"
#include "LevelGame.h"
#include "ServiceTypes.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <private/qv4engine_p.h>
#include <private/qv4mm_p.h>

namespace {

// Used bytes of the script heap of engine.
qint64 scriptHeapBytes(QQmlEngine* engine) {
    QV4::MemoryManager* memory = engine->handle()->memoryManager;
    return qint64(memory->getUsedMem() + memory->getLargeItemsMem());
}

} // namespace

class LevelSavingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void savingALargeLevelMakesFewScriptObjects_data();
    void savingALargeLevelMakesFewScriptObjects();
};

void LevelSavingTest::initTestCase() {
    Q_INIT_RESOURCE(lumo_qml);
    QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.levelsaving"));
    registerServiceTypes("Lumo");
    registerEntityTypes("Lumo");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

void LevelSavingTest::savingALargeLevelMakesFewScriptObjects_data() {
    QTest::addColumn<int>("perFrame"); // LevelEditor.entitiesSavedPerFrame
    QTest::newRow("in one call") << 3000;
    QTest::newRow("over 30 frames") << 100;
}

void LevelSavingTest::savingALargeLevelMakesFewScriptObjects() {
    QFETCH(int, perFrame);
    const int count = 3000;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LumoFileUtils fileUtils;
    FixedStepAnimationDriver driver;
    driver.install();
    LevelGame game = LevelGame::start(dir.path(), &fileUtils);
    QVERIFY(game.root);
    game.addCrates(count, QStringLiteral("{x: i % 400, y: i / 400, weight: i, label: 'crate ' + i}"));
    game.run(QStringLiteral("e.entitiesSavedPerFrame = %1").arg(perFrame));
    // A first save makes what every save reuses (the editor's script functions and lookups).
    game.run(QStringLiteral(
                 "e.entitiesSavedPerFrame = %1; e.saveCurrentLevel({levelMetaData: {levelName: 'first'}})")
                 .arg(count));
    QCOMPARE(game.saves(), 1);
    game.run(QStringLiteral("e.entitiesSavedPerFrame = %1").arg(perFrame));

    QV4::MemoryManager* memory = game.engine->handle()->memoryManager;
    memory->runGC();
    memory->gcBlocked = true;
    const qint64 before = scriptHeapBytes(game.engine.get());
    game.run(QStringLiteral("e.saveCurrentLevel({levelMetaData: {levelName: 'big'}})"));
    QDeadlineTimer deadline(60000);
    int frames = 0;
    while (game.saves() == 1 && !deadline.hasExpired()) {
        driver.advance(1.0 / 60);
        ++frames;
        if (game.saves() == 1)
            QThread::msleep(1);
    }
    const qint64 grown = scriptHeapBytes(game.engine.get()) - before;
    memory->gcBlocked = false;
    // Collected at once: the script engine does not free the native parts of objects made while its
    // collector was held (the key iterators of for-in loops) when it is destroyed, which the leak
    // checker reports.
    memory->runGC();
    QCOMPARE(game.saves(), 2);
    QVERIFY(frames >= (perFrame < count ? count / perFrame : 0));
    // Records of 3,000 entities as script objects take well over a megabyte.
    QVERIFY2(grown < 256 * 1024, qPrintable(QString::number(grown)));
    QCOMPARE(game.run(QStringLiteral("return Object.keys(e.currentLevelData.entityData).length")).toInt(),
             count);
    QCOMPARE(game.run(QStringLiteral("return e.levelData.entityData.crate_2999.label")).toString(),
             QStringLiteral("crate 2999"));
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    LevelSavingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_levelsaving.moc"
