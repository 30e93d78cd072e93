// A saved level survives the program being killed at once: a child process (this executable again)
// saves a level and kills itself with SIGKILL as soon as the save is done, before anything else
// runs; the next start finds the whole level. A small level is done when saveCurrentLevel returns,
// a level larger than a frame's share when saveLevelFinished arrives (it is saved over several
// frames, stepped by a fixed-step animation driver).

#include "EntityTypes.h"
#include "FixedStepAnimationDriver.h"
#include "LevelGame.h"
#include "ServiceTypes.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <unistd.h>

// Resources are initialised at global scope.
static void setUpTypes() {
    Q_INIT_RESOURCE(lumo_qml);
    QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.leveldurability"));
    registerServiceTypes("Lumo");
    registerEntityTypes("Lumo");
}

namespace {

// The child: saves a level of `count` crates in `dir` and kills itself the moment the save is done.
int saveAndDie(const QString& dir, int count) {
    LumoFileUtils fileUtils;
    FixedStepAnimationDriver driver;
    driver.install();
    LevelGame game = LevelGame::start(dir, &fileUtils);
    if (!game.root)
        return 2;
    game.addCrates(count, QStringLiteral("{x: i, y: 2 * i, weight: i}"));
    game.run(QStringLiteral("e.entitiesSavedPerFrame = 100"));
    game.run(QStringLiteral("e.saveCurrentLevel({levelMetaData: {levelName: 'kept'}})"));
    // More entities than a frame's share are saved over the next frames.
    if (game.run(QStringLiteral("return e.saving")).toBool() != (count > 100))
        return 5;
    // The last step of the save is the store's writer thread putting the level into the file, which
    // takes as long as the disk and the machine's load make it: frames go on (a millisecond apart)
    // until the editor says it is done, for a minute at most.
    QDeadlineTimer deadline(60000);
    while (game.saves() == 0 && !deadline.hasExpired()) {
        driver.advance(1.0 / 60);
        if (game.saves() == 0)
            QThread::msleep(1);
    }
    if (game.saves() != 1)
        return 3;
    ::kill(::getpid(), SIGKILL);
    return 4;
}

} // namespace

class LevelDurabilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpTypes(); }
    void levelIsThereAfterAKillRightAfterTheSave_data();
    void levelIsThereAfterAKillRightAfterTheSave();
};

void LevelDurabilityTest::levelIsThereAfterAKillRightAfterTheSave_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("five entities, saved when the call returns") << 5;
    QTest::newRow("450 entities, saved over five frames") << 450;
}

void LevelDurabilityTest::levelIsThereAfterAKillRightAfterTheSave() {
    QFETCH(int, count);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LEVEL_SAVE_AND_DIE"), dir.path() + QLatin1Char(':') + QString::number(count));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit); // killed, not ended

    LumoFileUtils fileUtils;
    LevelGame game = LevelGame::start(dir.path(), &fileUtils);
    QVERIFY(game.root);
    QCOMPARE(game.run(QStringLiteral("return e.authorGeneratedLevels.length")).toInt(), 1);
    game.run(QStringLiteral("e.loadSingleLevel(e.authorGeneratedLevels[0])"));
    QCOMPARE(game.run(QStringLiteral("return e.currentLevelName")).toString(), QStringLiteral("kept"));
    QCOMPARE(game.run(QStringLiteral("return m.getEntityArrayByType('crate').length")).toInt(), count);
    const int last = count - 1;
    QCOMPARE(game.run(QStringLiteral("var c = m.getEntityArrayByType('crate').filter(function (e) {"
                                     " return e.weight === %1 })[0]; return c ? c.y : -1")
                          .arg(last))
                 .toInt(),
             2 * last);
}

int main(int argc, char** argv) {
    const QString child = qEnvironmentVariable("LEVEL_SAVE_AND_DIE");
    if (!child.isEmpty()) {
        QGuiApplication app(argc, argv);
        setUpTypes();
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const int colon = child.lastIndexOf(QLatin1Char(':'));
        return saveAndDie(child.left(colon), child.mid(colon + 1).toInt());
    }
    QGuiApplication app(argc, argv);
    LevelDurabilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_leveldurability.moc"
