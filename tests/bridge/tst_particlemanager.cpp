// The older Particles component through the particle node manager: its status and requested play, the
// system built from its properties or from a particle-designer property list, the settings gate and
// bad files.
#include "BridgeHarness.h"
#include "CCParticleManager.h"
#include "Cocos2DWrapper.h"
#include "LumoTypeRegistry.h"
#include "TextFiles.h"

#include <CCParticleSystemQuad.h>

#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

#include <memory>

using namespace cocos2d;

// Drives the Particles component from QML and checks the cocos particle system that the manager
// builds for it. One harness, with its engine and the context objects the component's documents
// can name, serves the whole run; before each test the settings gate is opened again, and
// afterwards the document is unloaded. A test loads a body holding an item with the object name
// "particles", calls its methods by name, and compares its properties with the system found
// through systemOf.
class tst_ParticleManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startWhileLoadingPlaysOnceReady();
    void systemFromProperties();
    void systemFromPropertyList();
    void badPropertyLists_data();
    void badPropertyLists();
    void disabledParticlesDoNotStart();

private:
    QQuickItem* load(const QByteArray& body);
    CCParticleSystemQuad* systemOf(QQuickItem* item) const;
    QString file(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    void write(const char* name, const QByteArray& text) const;

    QTemporaryDir m_dir;
    std::unique_ptr<BridgeHarness> m_harness;
    // The engine's root context refers to this object and to m_system without owning them, so they
    // have to be kept here while documents are loaded.
    std::unique_ptr<QObject> m_window;
    std::unique_ptr<QObject> m_system;
};

void tst_ParticleManager::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Registers the compiled-in QML files explicitly, as is needed when resources are linked from
    // a static library. The import path below points into them.
    Q_INIT_RESOURCE(lumo_qml);
    m_harness = std::make_unique<BridgeHarness>(200, 200);
    QVERIFY(m_harness->ok());
    // The types have to be registered before the first document with "import Lumo 1.0" is loaded.
    LumoTypeRegistry::registerAll(false);
    QQmlEngine* engine = m_harness->view()->engine();
    engine->addImportPath(QStringLiteral("qrc:/qml"));
    // A bare item with the one setting that these tests switch. It becomes rootGameWindow in the
    // root context.
    QQmlComponent window(engine);
    window.setData("import QtQuick 2.15\nItem { property QtObject settings: QtObject {"
                   " property bool particlesEnabled: true } }",
                   QUrl());
    m_window.reset(window.create());
    QVERIFY(m_window);
    m_system = std::make_unique<QObject>();
    engine->rootContext()->setContextProperty(QStringLiteral("rootGameWindow"), m_window.get());
    engine->rootContext()->setContextProperty(QStringLiteral("system"), m_system.get());
    QImage dot(4, 4, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::white);
    QVERIFY(dot.save(file("spark.png")));
}

void tst_ParticleManager::init() {
    // Turns unexpected warnings into failures, except messages that begin with "qml: ". Qt Test
    // forgets such patterns after each test function, so they are set anew here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!qml: ).*")));
    // A test may have switched the particles off; the next one must not inherit that.
    m_window->property("settings").value<QObject*>()->setProperty("particlesEnabled", true);
}

void tst_ParticleManager::cleanup() {
    m_harness->unload();
}

void tst_ParticleManager::cleanupTestCase() {
    // The harness goes before the window object, so that no loaded document is left with a
    // vanished rootGameWindow.
    m_harness.reset();
    m_window.reset();
}

// Wraps the body in a 200 x 200 item with the imports and runs one frame, so that the item has
// been through the manager before the test looks at it. Returns null if the document does not
// load; the body has to name its item "particles" to be found.
QQuickItem* tst_ParticleManager::load(const QByteArray& body) {
    QQuickItem* root = m_harness->load(
        QStringLiteral("import QtQuick 2.15\nimport Lumo 1.0\nItem { width: 200; height: 200\n") +
        QString::fromUtf8(body) + QStringLiteral("\n}\n"));
    m_harness->frames(1);
    return root ? m_harness->find("particles") : nullptr;
}

// Finds the manager among the wrapper's child objects. Null means either that there is no manager
// or that it has no system for the item, and the tests for refused starts rely on the latter.
CCParticleSystemQuad* tst_ParticleManager::systemOf(QQuickItem* item) const {
    for (QObject* child : m_harness->wrapper()->children()) {
        if (auto* manager = qobject_cast<CCParticleManager*>(child))
            return manager->systemForItem(item);
    }
    return nullptr;
}

void tst_ParticleManager::write(const char* name, const QByteArray& text) const {
    // A failed QVERIFY leaves just this helper: the test is marked as failed, but its caller goes
    // on.
    QVERIFY(writeFile(file(name), text));
}

// A start() in the completion handler comes before the node exists: the component remembers it and
// starts once the manager reports it ready.
void tst_ParticleManager::startWhileLoadingPlaysOnceReady() {
    QQuickItem* p = load("Particles { objectName: \"particles\"; maxParticles: 10; particleLifespan: 1;"
                         " duration: ParticleSystem.Infinite; Component.onCompleted: start() }");
    QVERIFY(p);
    QCOMPARE(p->property("particleStatus").toInt(), 3); // Playing
    QVERIFY(!p->property("requestedPlay").toBool());
    QVERIFY(systemOf(p));
    // Stopping makes the system inactive but keeps it, unlike stopLivingParticles below, after
    // which the item has no system.
    QMetaObject::invokeMethod(p, "stop");
    QCOMPARE(p->property("particleStatus").toInt(), 0); // Ready
    QVERIFY(!systemOf(p)->getIsActive());
}

void tst_ParticleManager::systemFromProperties() {
    QQuickItem* p = load("Particles { objectName: \"particles\"; maxParticles: 40; particleLifespan: 0.5;"
                         " duration: ParticleSystem.Infinite; angle: 30; gravityx: 2; gravityy: -5;"
                         " startColorRed: 1; startColorAlpha: 0.5; emitterType: ParticleSystem.Gravity;"
                         " textureFileName: \"" +
                         QUrl::fromLocalFile(file("spark.png")).toString().toUtf8() + "\" }");
    QVERIFY(p);
    // The rate is derived from the capacity and the lifespan: 40 particles / 0.5 seconds = 80 per
    // second.
    QCOMPARE(p->property("emissionRate").toDouble(), 80.0);
    QMetaObject::invokeMethod(p, "start");
    CCParticleSystemQuad* s = systemOf(p);
    QVERIFY(s);
    QCOMPARE(s->getTotalParticles(), 40u);
    // The angle changes its sign on the way to cocos, while the vertical gravity below arrives as
    // it was set.
    QCOMPARE(s->getAngle(), -30.0f);
    QCOMPARE(s->getDuration(), -1.0f);
    QCOMPARE(s->getGravity().y, -5.0f);
    QCOMPARE(s->getEmissionRate(), 80.0f);
    QCOMPARE(p->property("blendFuncSource").toInt(), 1); // 0 became the system's default
    QCOMPARE(p->property("blendFuncDestination").toInt(), 771);
    // Changes of the start colour and the duration reach the running system.
    p->setProperty("startColorGreen", 1.0);
    // Read from the same system pointer without another start(), so the change has to be passed on
    // at once.
    QCOMPARE(s->getStartColor().g, 1.0f);
    p->setProperty("duration", 3.0);
    QCOMPARE(s->getDuration(), 3.0f);
    m_harness->frames(30);
    QVERIFY(s->getParticleCount() > 0);
    QMetaObject::invokeMethod(p, "stopLivingParticles");
    QVERIFY(!systemOf(p));
}

void tst_ParticleManager::systemFromPropertyList() {
    write("fire.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                        "<key>maxParticles</key><real>25</real>\n"
                        "<key>particleLifespan</key><real>2</real>\n"
                        "<key>duration</key><real>-1</real>\n"
                        "<key>emitterType</key><real>1</real>\n"
                        "<key>minRadius</key><real>3</real>\n<key>maxRadius</key><real>30</real>\n"
                        "<key>sourcePositiony</key><real>12</real>\n"
                        "<key>textureFileName</key><string>/somewhere/else/spark.png</string>\n"
                        "<key>textureImageData</key><string></string>\n"
                        "</dict>\n</plist>\n");
    // The list and the item's own properties work together: capacity, emitter type and radii come
    // from the list, while the angle and position type, which it lacks, come from the item.
    QQuickItem* p = load("Particles { objectName: \"particles\"; filename: \"" +
                         QUrl::fromLocalFile(file("fire.plist")).toString().toUtf8() +
                         "\"; angle: 90; positionType: ParticleSystem.Grouped }");
    QVERIFY(p);
    QMetaObject::invokeMethod(p, "start");
    CCParticleSystemQuad* s = systemOf(p);
    QVERIFY(s);
    QCOMPARE(s->getTotalParticles(), 25u);
    QCOMPARE(s->getEmitterMode(), 1);
    QCOMPARE(s->getEndRadius(), 30.0f);
    QCOMPARE(s->getSourcePosition().y, -12.0f); // mirrored
    QCOMPARE(s->getAngle(), -90.0f);
    QCOMPARE(s->getPositionType(), 2);
    // The folder in the list's texture path is not where the picture was saved; spark.png was
    // written to the same directory as the list.
    QVERIFY(s->getTexture()); // found beside the list by its file name
}

void tst_ParticleManager::badPropertyLists_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("warning");
    // An empty text stands for a file that is never written.
    QTest::newRow("missing file") << QByteArray()
                                  << "CCParticleSystem: WARNING: cannot open the particle file .*";
    QTest::newRow("not XML") << QByteArray("{\"maxParticles\": 3}")
                             << "CCParticleSystem: WARNING: the particle property list is malformed: .*";
    QTest::newRow("no capacity") << QByteArray("<plist><dict><key>speed</key><real>3</real></dict></plist>")
                                 << "CCParticleSystem: WARNING: the particle property list has no positive "
                                    "maxParticles";
    QTest::newRow("negative capacity")
        << QByteArray("<plist><dict><key>maxParticles</key><real>-4</real></dict></plist>")
        << "CCParticleSystem: WARNING: the particle property list has no positive maxParticles";
    // The capacity is valid here, so the texture alone is what keeps the system from being built.
    QTest::newRow("missing texture")
        << QByteArray("<plist><dict><key>maxParticles</key><real>4</real><key>textureFileName</key>"
                      "<string>none.png</string></dict></plist>")
        << ".*none.png.*";
    // Nested entities that would expand to 10^9 characters: refused or left unexpanded, quickly.
    QByteArray bomb = "<!DOCTYPE plist [<!ENTITY e0 \"12345\">";
    // Each level names the one below it ten times: e1 stands for 10 copies of e0, e2 for 100, and
    // e9 for 10^9 copies of its five characters.
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY e" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            bomb += "&e" + QByteArray::number(i - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><plist><dict><key>maxParticles</key><real>&e9;</real></dict></plist>";
    // Two outcomes are accepted: the parser rejects the document, or it leaves the entity
    // unexpanded and no positive capacity is read.
    QTest::newRow("entity expansion")
        << bomb
        << "CCParticleSystem: WARNING: the particle property list (is malformed|"
           "has no positive maxParticles).*";
}

// A list that cannot be used builds nothing after one log line.
void tst_ParticleManager::badPropertyLists() {
    QFETCH(QByteArray, text);
    QFETCH(QString, warning);
    // The missing file has a name of its own, because bad.plist from another row would still lie
    // in the directory.
    const char* name = text.isEmpty() ? "absent.plist" : "bad.plist";
    if (!text.isEmpty())
        write(name, text);
    QQuickItem* p = load("Particles { objectName: \"particles\"; filename: \"" +
                         QUrl::fromLocalFile(file(name)).toString().toUtf8() + "\" }");
    QVERIFY(p);
    // Excuses one matching warning from the rule set in init(), and fails the test if it does not
    // come. It is set after loading, as the file is expected to be read at start().
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QMetaObject::invokeMethod(p, "start");
    QVERIFY(!systemOf(p));
    // Further frames must not log the failure again, as a second warning would fail the test.
    m_harness->frames(2);
}

// With the gate closed, start() has to leave the status at 0 and build no system, although the
// item itself is loaded as usual.
void tst_ParticleManager::disabledParticlesDoNotStart() {
    m_window->property("settings").value<QObject*>()->setProperty("particlesEnabled", false);
    QQuickItem* p = load("Particles { objectName: \"particles\"; maxParticles: 10; particleLifespan: 1 }");
    QVERIFY(p);
    QMetaObject::invokeMethod(p, "start");
    QCOMPARE(p->property("particleStatus").toInt(), 0);
    QVERIFY(!systemOf(p));
}

QTEST_MAIN(tst_ParticleManager)
#include "tst_particlemanager.moc"
