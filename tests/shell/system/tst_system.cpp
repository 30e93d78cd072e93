// The System object: configuration, build flags and the log switch, pausing timers and animations,
// the pooling property rule, device identity and screenshots.
#include "System.h"
#include "TextFiles.h"

#include <cocos2d.h>

#include <QDir>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// Counts the messages that reach output while a test watches the log switch.
int g_messagesSeen = 0;
void countMessage(QtMsgType, const QMessageLogContext&, const QString&) {
    ++g_messagesSeen;
}

const char* missingConfigWarning = "WARNING: cant find config.json file";
} // namespace

// System keeps part of its state outside the object: the configuration path is set through a
// static function, and the log switch works on the process-wide message handler. Qt Test runs init
// and cleanup around each test function and each data row, and they put both back to a known
// state.
class tst_System : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buildFacts();
    void orientation_data();
    void orientation();
    void stage_data();
    void stage();
    void publishBuildKeepsLogOff();
    void logSwitch();
    void configLookup();
    void configMissingIsRetried();
    void configEmptyOrMalformed_data();
    void configEmptyOrMalformed();
    void configBesideExecutableNotWorkingDirectory();
    void pauseAndResume();
    void serializableAtPooling_data();
    void serializableAtPooling();
    void udid_data();
    void udid();
    void installationIdIsRandomAndKept();
    void screenshotRefused_data();
    void screenshotRefused();
    void screenshotOfRegion();

private:
    // Writes text as the configuration file and points System at it.
    QString useConfig(const QByteArray& text, const QString& name = QStringLiteral("config.json"));
    // A System whose log output is on, so that Qt Test sees the messages that follow.
    std::unique_ptr<System> makeSystem();

    QTemporaryDir m_dir;
    QString m_documents;
    QtMessageHandler m_testHandler = nullptr;
};

void tst_System::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Qt has no function that only reads the current handler. Installing a null handler returns
    // the previous one, which goes back in on the next line.
    m_testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(m_testHandler);
    // Screenshots go below the user's documents folder: make that a temporary one.
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    // On Linux the folder settings below this directory could still name the real documents
    // folder, so the variable has to go before the location is asked for.
    qunsetenv("XDG_CONFIG_HOME");
    m_documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Stops the run if the redirection did not work, as the screenshot tests would otherwise write
    // into the user's own folder.
    QVERIFY2(m_documents.startsWith(m_dir.path()), qPrintable(m_documents));
}

// Gives a test a configuration with neither stage nor orientation, so a System it makes is no
// publish build unless the test sets another file first.
void tst_System::init() {
    useConfig(R"({"title":"t"})");
}

void tst_System::cleanup() {
    System::setConfigFile(QString());
    // A publish System leaves output switched off for good; the next test needs Qt Test's handler.
    qInstallMessageHandler(m_testHandler);
}

QString tst_System::useConfig(const QByteArray& text, const QString& name) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // qFatal ends the program here: QVERIFY returns without a value and so cannot be used in a
    // function that returns one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text);
    // Closing writes out the buffered text before a System can read it.
    file.close();
    System::setConfigFile(path);
    return path;
}

std::unique_ptr<System> tst_System::makeSystem() {
    auto system = std::make_unique<System>();
    system->setLogOutputEnabled(true);
    return system;
}

void tst_System::buildFacts() {
    const auto system = makeSystem();
    QCOMPARE(system->platform(), System::Linux);
    QVERIFY(system->desktopPlatform());
    QVERIFY(system->isPlatform(System::Linux));
    QVERIFY(!system->isPlatform(System::Windows));
#ifdef NDEBUG
    // NDEBUG has to be set alike for this test and for the code under test, or the two disagree
    // about the build.
    QVERIFY(!system->debugBuild());
#else
    QVERIFY(system->debugBuild());
#endif
    QVERIFY(!system->cocosRenderer());
    system->setCocosRenderer(true);
    QVERIFY(system->property("cocosRenderer").toBool());
    QVERIFY(!system->gamePaused());
    const QMetaEnum platforms = QMetaEnum::fromType<System::Platform>();
    // keyToValue returns the number behind a name, and -1 for a name it does not know, so renaming
    // or renumbering an enumerator fails here.
    QCOMPARE(platforms.keyToValue("BlackBerry"), 8);
    QCOMPARE(platforms.keyToValue("Linux"), 7);
    const QMetaEnum orientations = QMetaEnum::fromType<System::ScreenOrientation>();
    QCOMPARE(orientations.keyToValue("ScreenOrientationSensorLandscape"), 4);
    // Without the kit's context (the QML renderer) the limit comes from a context made for it: the
    // machine's real one, not the kit's guess.
    QVERIFY2(system->property("maxTextureSize").toInt() >
                 int(cocos2d::CCConfiguration::kDefaultMaxTextureSize),
             qPrintable(QString::number(system->property("maxTextureSize").toInt())));
}

// The spelling has to match exactly: Landscape with a capital, a number or a missing entry falls
// back to automatic orientation.
void tst_System::orientation_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("expected");
    QTest::newRow("landscape") << QByteArray(R"({"orientation":"landscape"})")
                               << int(System::ScreenOrientationLandscape);
    QTest::newRow("portrait") << QByteArray(R"({"orientation":"portrait"})")
                              << int(System::ScreenOrientationPortrait);
    QTest::newRow("sensorLandscape") << QByteArray(R"({"orientation":"sensorLandscape"})")
                                     << int(System::ScreenOrientationSensorLandscape);
    QTest::newRow("sensorPortrait") << QByteArray(R"({"orientation":"sensorPortrait"})")
                                    << int(System::ScreenOrientationSensorPortrait);
    QTest::newRow("capital L") << QByteArray(R"({"orientation":"Landscape"})")
                               << int(System::ScreenOrientationAuto);
    QTest::newRow("not text") << QByteArray(R"({"orientation":1})") << int(System::ScreenOrientationAuto);
    QTest::newRow("missing") << QByteArray(R"({"title":"t"})") << int(System::ScreenOrientationAuto);
}

void tst_System::orientation() {
    QFETCH(QByteArray, config);
    QFETCH(int, expected);
    // The file has to be in place first, because the orientation is read while the System is
    // constructed.
    useConfig(config);
    QCOMPARE(int(makeSystem()->screenOrientation()), expected);
}

void tst_System::stage_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("publish");
    QTest::newRow("publish") << QByteArray(R"({"stage":"publish"})") << true;
    QTest::newRow("test") << QByteArray(R"({"stage":"test"})") << false;
    // Only the exact lower-case word counts, so Publish is an ordinary build.
    QTest::newRow("Publish") << QByteArray(R"({"stage":"Publish"})") << false;
    QTest::newRow("missing") << QByteArray(R"({"title":"t"})") << false;
}

void tst_System::stage() {
    QFETCH(QByteArray, config);
    QFETCH(bool, publish);
    useConfig(config);
    // Built directly, not through makeSystem, which would switch output on and hide the initial
    // state checked below.
    System system;
    QCOMPARE(system.publishBuild(), publish);
    // Initial switch: off when publishing, else on in debug builds (this desktop platform is no
    // mobile one, so a release build starts with output off).
    QCOMPARE(system.logOutputEnabled(), !publish && system.debugBuild());
}

void tst_System::publishBuildKeepsLogOff() {
    useConfig(R"({"stage":"publish"})");
    g_messagesSeen = 0;
    // The counter must be installed before the System is made, since System passes messages on to
    // the handler it found.
    qInstallMessageHandler(countMessage);
    {
        System system;
        QSignalSpy changed(&system, &System::logOutputEnabledChanged);
        qWarning("dropped");
        // In a publish build the request is ignored: the switch stays off, and as nothing changed
        // no signal is sent.
        system.setLogOutputEnabled(true);
        QVERIFY(!system.logOutputEnabled());
        qWarning("still dropped");
        system.setLogOutputEnabled(false);
        qWarning("dropped again");
        QCOMPARE(changed.count(), 0);
        QCOMPARE(g_messagesSeen, 0);
    }
    // A later non-publish System can switch output on again: it reaches the handler from before.
    useConfig(R"({"stage":"test"})");
    System system;
    system.setLogOutputEnabled(true);
    qWarning("seen");
    // Exactly one: the three dropped messages were not stored and delivered later.
    QCOMPARE(g_messagesSeen, 1);
}

void tst_System::logSwitch() {
    useConfig(R"({"stage":"test"})");
    g_messagesSeen = 0;
    qInstallMessageHandler(countMessage);
    System system;
    // The initial state depends on the build type; switching off first gives a fixed start. The
    // spy comes after it, so this change is not counted.
    system.setLogOutputEnabled(false);
    QSignalSpy changed(&system, &System::logOutputEnabledChanged);
    qWarning("dropped");
    QCOMPARE(g_messagesSeen, 0);
    system.setLogOutputEnabled(true);
    QCOMPARE(changed.count(), 1);
    qWarning("seen");
    QCOMPARE(g_messagesSeen, 1);
    // Setting the value it already has sends no signal, so the count stays at 1.
    system.setLogOutputEnabled(true);
    QCOMPARE(changed.count(), 1);
    system.setLogOutputEnabled(false);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!system.logOutputEnabled());
    qWarning("dropped");
    QCOMPARE(g_messagesSeen, 1);
    system.setLogOutputEnabled(true);
}

void tst_System::configLookup() {
    // The text goes through QString and back to UTF-8, so the file holds the umlaut as two bytes
    // and the reader has to decode it.
    useConfig(QString::fromUtf8(R"({"title":"Hühnerstall","version":"1.0.2",)"
                                R"("android":{"identifier":"net.feather"}, "plugins":["a","b"]})")
                  .toUtf8());
    const auto system = makeSystem();
    QCOMPARE(system->getConfigValue("title").toString(), QString::fromUtf8("Hühnerstall"));
    QCOMPARE(system->getConfigValue("version").toString(), QStringLiteral("1.0.2"));
    QVERIFY(!system->getConfigValue("missing").isValid());
    // A dot in a key has no special meaning. Nested values are reached by fetching the outer map
    // and looking inside, as the next check does.
    QVERIFY(!system->getConfigValue("android.identifier").isValid());
    QCOMPARE(system->getConfigValue("android").toMap().value("identifier").toString(),
             QStringLiteral("net.feather"));
    QCOMPARE(system->getConfigValue("plugins").toList().size(), 2);
}

void tst_System::configMissingIsRetried() {
    const QString path = m_dir.filePath(QStringLiteral("later.json"));
    System::setConfigFile(path);
    // The constructor looks twice, and as the failure is not remembered it warns twice; the lookup
    // further down makes a third attempt and a third warning.
    QTest::ignoreMessage(QtWarningMsg, missingConfigWarning); // orientation
    QTest::ignoreMessage(QtWarningMsg, missingConfigWarning); // stage
    const auto system = makeSystem();
    QCOMPARE(system->screenOrientation(), System::ScreenOrientationAuto);
    QTest::ignoreMessage(QtWarningMsg, missingConfigWarning);
    QVERIFY(!system->getConfigValue("title").isValid());

    // The file appears: the next call reads it, and later calls use the cache.
    QVERIFY(writeFile(path, R"({"title":"found"})"));
    QCOMPARE(system->getConfigValue("title").toString(), QStringLiteral("found"));
    // With the file gone, the same answer can only come from the cache.
    QVERIFY(QFile::remove(path));
    QCOMPARE(system->getConfigValue("title").toString(), QStringLiteral("found"));
}

void tst_System::configEmptyOrMalformed_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("warning");
    // A file without content is treated like a missing one and gives the same warning.
    QTest::newRow("empty") << QByteArray() << missingConfigWarning;
    QTest::newRow("blank") << QByteArray(" \n") << missingConfigWarning;
    // The colon is missing. The reader's message quotes the whole text, so the inner quotes belong
    // to the expected warning.
    QTest::newRow("malformed")
        << QByteArray(R"({"title" "x"})")
        << R"([System]- [WARNING]: System can't parse stringData file "{"title" "x"}")";
}

void tst_System::configEmptyOrMalformed() {
    QFETCH(QByteArray, text);
    QFETCH(QString, warning);
    useConfig(text);
    // Two warnings belong to the constructor and the third to the lookup: a file that cannot be
    // used is read again each time.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const auto system = makeSystem();
    QVERIFY(!system->publishBuild());
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QVERIFY(!system->getConfigValue("title").isValid());
}

void tst_System::configBesideExecutableNotWorkingDirectory() {
    // A configuration in the working directory is never read; one beside the executable is.
    const QString workDir = m_dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(workDir + "/qml"));
    QVERIFY(writeFile(workDir + "/qml/config.json", R"({"stage":"publish","title":"planted"})"));
    const QString previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workDir));
    // Restores the working directory on leaving the function, also when a QVERIFY returns early.
    const auto back = qScopeGuard([previousDir] { QDir::setCurrent(previousDir); });

    System::setConfigFile(QString());
    const QString besideExe = QCoreApplication::applicationDirPath() + "/qml/config.json";
    // Without a file beside the executable the lookup must fail, with the two warnings of the
    // constructor, instead of finding the planted one, which would make this a publish build. If
    // such a file is already there, this part is passed over.
    if (!QFileInfo::exists(besideExe)) {
        QTest::ignoreMessage(QtWarningMsg, missingConfigWarning);
        QTest::ignoreMessage(QtWarningMsg, missingConfigWarning);
        QVERIFY(!makeSystem()->publishBuild());
    }

    QVERIFY(QDir().mkpath(QCoreApplication::applicationDirPath() + "/qml"));
    QFile shipped(besideExe);
    // Decides about cleaning up: a file that was there before is neither overwritten nor removed.
    const bool ownFile = !shipped.exists();
    if (ownFile) {
        QVERIFY(shipped.open(QIODevice::WriteOnly));
        shipped.write(R"({"title":"shipped"})");
        shipped.close();
    }
    // The guard refers to shipped, which is declared earlier and so destroyed later; the file
    // object is still alive when the guard runs.
    const auto removeShipped = qScopeGuard([&shipped, ownFile] {
        if (ownFile)
            shipped.remove();
    });
    System::setConfigFile(QString());
    QCOMPARE(makeSystem()->getConfigValue("title").toString(), QStringLiteral("shipped"));
    // A file set by the launcher comes first.
    useConfig(R"({"title":"launcher"})");
    QCOMPARE(makeSystem()->getConfigValue("title").toString(), QStringLiteral("launcher"));
}

void tst_System::pauseAndResume() {
    const auto system = makeSystem();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The tree mixes running and idle timers and animations on two levels. What runs must be
    // halted and later resumed; what stood still must be left alone.
    component.setData(R"(import QtQuick
Item {
    Timer { objectName: "repeating"; interval: 1000; repeat: true; running: true }
    Timer { objectName: "idle"; interval: 1000 }
    Item {
        objectName: "inner"
        Timer { objectName: "nested"; interval: 1000; running: true }
        NumberAnimation on x { objectName: "move"; from: 0; to: 100; duration: 100000 }
    }
    NumberAnimation { objectName: "stillAnimation"; duration: 1000 }
}
)",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto find = [&root](const char* name) { return root->findChild<QObject*>(QLatin1String(name)); };
    QObject* repeating = find("repeating");
    QObject* idle = find("idle");
    // Watched through a QPointer, because this timer is deleted between pause and resume.
    QPointer<QObject> nested = find("nested");
    QObject* move = find("move");
    QObject* stillAnimation = find("stillAnimation");
    QVERIFY(repeating && idle && nested && move && stillAnimation);
    QVERIFY(move->property("running").toBool());
    // A plain C++ timer owned by an item inside the tree is paused too, while the one without a
    // parent there keeps running.
    auto* plain = new QTimer(find("inner"));
    plain->start(1000);
    QTimer outside;
    outside.start(1000);

    QSignalSpy pausedChanged(system.get(), &System::gamePausedChanged);
    system->pauseGameForObject(root.get());
    QVERIFY(system->gamePaused());
    QCOMPARE(pausedChanged.count(), 1);
    QVERIFY(!repeating->property("running").toBool());
    QVERIFY(!nested->property("running").toBool());
    QVERIFY(!plain->isActive());
    // An animation is paused, not stopped, so it can go on from where it was.
    QVERIFY(move->property("paused").toBool());
    QVERIFY(!stillAnimation->property("running").toBool());
    QVERIFY(outside.isActive());

    // A second pause adds to what the first one stopped; a timer destroyed meanwhile is skipped.
    delete nested.data();
    idle->setProperty("running", true);
    system->pauseGameForObject(root.get());
    QVERIFY(!idle->property("running").toBool());
    // The game was paused already, so the second pause sends no signal.
    QCOMPARE(pausedChanged.count(), 1);

    // Resuming works from the lists kept by the pauses, so no object is needed to say what to
    // restart. The idle timer runs again because the second pause had stopped it.
    system->resumeGameForObject(nullptr);
    QVERIFY(!system->gamePaused());
    QCOMPARE(pausedChanged.count(), 2);
    QVERIFY(repeating->property("running").toBool());
    QVERIFY(idle->property("running").toBool());
    QVERIFY(plain->isActive());
    // Of 1000 ms more than 900 must be left; the other 100 are allowance for the time since the
    // restart.
    QCOMPARE(plain->remainingTime() > 900, true); // restarted with its full interval
    QVERIFY(move->property("running").toBool());
    QVERIFY(!move->property("paused").toBool());
    QVERIFY(!stillAnimation->property("running").toBool());

    // The lists were cleared: a further resume changes nothing.
    repeating->setProperty("running", false);
    system->resumeGameForObject(nullptr);
    QVERIFY(!repeating->property("running").toBool());
    QCOMPARE(pausedChanged.count(), 2);
}

// A property qualifies if it can be written and has no binding at the time of asking. The property
// unbound was declared with a binding but holds the plain value 7 by then, while boundLater went
// the other way. The rows cover properties declared in QML and those of the item type.
void tst_System::serializableAtPooling_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("declared value") << "plain" << true;
    QTest::newRow("item value") << "width" << true;
    QTest::newRow("item value x") << "x" << true;
    QTest::newRow("item binding") << "height" << false;
    QTest::newRow("binding on a declared property") << "bound" << false;
    QTest::newRow("declared property bound later with Qt.binding") << "boundLater" << false;
    QTest::newRow("item property bound later with Qt.binding") << "y" << false;
    QTest::newRow("binding replaced by a value") << "unbound" << true;
    QTest::newRow("read-only") << "fixed" << false;
    QTest::newRow("not a property") << "nothing" << false;
    QTest::newRow("method") << "update" << false;
}

void tst_System::serializableAtPooling() {
    QFETCH(QString, name);
    QFETCH(bool, expected);
    const auto system = makeSystem();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Component.onCompleted runs inside create(), so the bindings have been swapped by the time
    // the property is asked about.
    component.setData(R"(import QtQuick
Item {
    property real plain: 5
    readonly property int fixed: 1
    property real bound: plain * 2
    property real boundLater: 0
    property real unbound: plain * 4
    width: 10
    height: plain * 3
    x: 4
    Component.onCompleted: {
        boundLater = Qt.binding(function() { return plain + 1 })
        y = Qt.binding(function() { return plain + 2 })
        unbound = 7
    }
}
)",
                      QUrl());
    std::unique_ptr<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    QCOMPARE(system->isPropertySerializableAtPooling(item.get(), name), expected);
    QVERIFY(!system->isPropertySerializableAtPooling(nullptr, name));
}

void tst_System::udid_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("one unit") << "a"
                              << "97";
    // The result 1650 equals 97 * 16 + 98, where 97 and 98 are the codes of a and b.
    QTest::newRow("two units") << "ab"
                               << "1650";
    QTest::newRow("hardware address") << "00:1A:2B:3C:4D:5E"
                                      << "263729717";
    QTest::newRow("all ones") << "FF:FF:FF:FF:FF:FF"
                              << "185981254";
}

void tst_System::udid() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(System::udidForAddress(address), expected);
    // This part depends on the machine and not on the row, so it runs for one row only. An empty
    // address is accepted, as a machine may have none to offer.
    if (QTest::currentDataTag() == QLatin1String("empty")) {
        const auto system = makeSystem();
        QCOMPARE(system->udid(), System::udidForAddress(system->macAddress()));
        QVERIFY(system->macAddress().isEmpty() ||
                QRegularExpression("^([0-9A-F]{2}:){5}[0-9A-F]{2}$").match(system->macAddress()).hasMatch());
    }
}

void tst_System::screenshotRefused_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no name") << "" << 10.0 << "[WARNING] screenshot - No filename specified!";
    QTest::newRow("no size") << "a.png" << 0.0 << "[WARNING] wrong dimension!";
    QTest::newRow("no ending") << "shots/picture" << 10.0 << "[WARNING] No ending specified!";
    QTest::newRow("climbs out")
        << "../escape.png" << 10.0
        << "[WARNING] screenshot - file name leaves the documents folder: ../escape.png";
    // The path is judged by where it ends, not by how it starts: down into shots and two levels up
    // lands one level above the documents folder.
    QTest::newRow("climbs out inside") << "shots/../../escape.png" << 10.0
                                       << "[WARNING] screenshot - file name leaves the documents folder: "
                                          "shots/../../escape.png";
    // Absolute paths are not refused as such; this one lies in the temporary folder but outside
    // the documents folder.
    QTest::newRow("absolute elsewhere")
        << m_dir.filePath("escape.png") << 10.0
        << "[WARNING] screenshot - file name leaves the documents folder: " + m_dir.filePath("escape.png");
}

void tst_System::screenshotRefused() {
    QFETCH(QString, fileName);
    QFETCH(qreal, width);
    QFETCH(QString, warning);
    const auto system = makeSystem();
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    system->captureScreenshot(fileName, 0, 0, width, 10);
    // A warning alone would not show that nothing was written, so places where the files would
    // land are checked too.
    QVERIFY(!QFileInfo::exists(m_dir.filePath("escape.png")));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("home/escape.png")));
    QVERIFY(!QFileInfo::exists(m_documents + "/shots/picture"));
}

void tst_System::screenshotOfRegion() {
    using namespace cocos2d;
    const auto system = makeSystem();
    CCEGLView& view = CCEGLView::sharedOpenGLView();
    QVERIFY(view.Create("screenshot test", 64, 48));
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(&view);
    // The director is purged first because it was given the view, which has to outlast it. The
    // guard also covers an early return from a failed check.
    const auto closeView = qScopeGuard([&view] {
        CCDirector::purgeSharedDirector();
        view.release();
    });
    QVERIFY(system->maxTextureSize() >= 64);

    // Red window with a green top-left quarter (the kit's y axis points up).
    CCScene* scene = CCScene::node();
    scene->addChild(CCLayerColor::layerWithColor(ccc4(255, 0, 0, 255)));
    CCLayerColor* corner = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 255, 0, 255), 32, 24);
    // With y pointing up, a start at 24 of 48 puts the layer into the upper half.
    corner->setPosition(ccp(0, 24));
    scene->addChild(corner);
    director->runWithScene(scene);

    // The region is measured from the top left: 16 to 47 across and 12 to 35 down. The green
    // quarter covers 0 to 31 and 0 to 23, so 16 by 12 pixels of it are in the picture.
    system->captureScreenshot("shots/region.png", 16, 12, 32, 24);
    QImage image(m_documents + "/shots/region.png");
    QVERIFY(!image.isNull());
    // Keeps a copy in the build tree, made before the comparisons so that it can be looked at if
    // they fail.
    image.save(QStringLiteral(LUMO_BINARY_DIR "/shell_system-screenshot.png"));
    QCOMPARE(image.size(), QSize(32, 24));
    const QRgb green = qRgb(0, 255, 0);
    const QRgb red = qRgb(255, 0, 0);
    QCOMPARE(image.pixel(0, 0), green);
    // The last green pixel: (15, 11) in the picture is (31, 23) in the window. Its neighbours to
    // the right and below are red, so a shift by one pixel or a flipped axis would fail.
    QCOMPARE(image.pixel(15, 11), green);
    QCOMPARE(image.pixel(16, 11), red);
    QCOMPARE(image.pixel(15, 12), red);
    QCOMPARE(image.pixel(31, 23), red);

    // The ending does not choose the format: the file is a PNG whatever it is called.
    system->captureScreenshot(m_documents + "/whole.jpg", 0, 0, 64, 48);
    QFile written(m_documents + "/whole.jpg");
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(8), QByteArray("\x89PNG\r\n\x1a\n"));
    director->end();
}

// The id is made at random once, stored in the settings and read from there afterwards. The
// temporary System objects stand for separate starts of the program.
void tst_System::installationIdIsRandomAndKept() {
    QStandardPaths::setTestModeEnabled(true); // the platform settings store goes to a test location
    // An id left by an earlier run would be returned instead of a new one.
    QSettings().remove(QStringLiteral("installationId"));
    const QString first = System().installationId();
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch(), qPrintable(first));
    // Not the hardware hash in another form: the UDID is a decimal number, written in hex it must not
    // be part of the id.
    const QString hardwareHash =
        QString::number(System().udid().toULongLong(), 16).rightJustified(8, QLatin1Char('0'));
    QVERIFY2(!first.contains(hardwareHash), qPrintable(hardwareHash));
    // Kept: a second object, as at the next start, reads the same one.
    QCOMPARE(System().installationId(), first);
    QCOMPARE(QSettings().value(QStringLiteral("installationId")).toString(), first);
    // A damaged stored value is replaced by a fresh one, and another installation gets another id.
    QSettings().setValue(QStringLiteral("installationId"), QStringLiteral("not-an-id"));
    const QString second = System().installationId();
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(second).hasMatch());
    QVERIFY(second != first);
    // Leaves neither the id nor the test mode behind for a test that follows.
    QSettings().remove(QStringLiteral("installationId"));
    QStandardPaths::setTestModeEnabled(false);
}

QTEST_MAIN(tst_System)
#include "tst_system.moc"
