// Particle (ParticleItem) under the cocos renderer: set-up, start and stop, the end of finite effects on
// the frame clock, the settings gate, live property changes, settings files, saving, bad input, and the
// drawn particles of a gravity and a radius emitter read back from a real GLES 1.1 context.
#include "BridgeHarness.h"
#include "ParticleItem.h"
#include "TextFiles.h"

#include <CCParticleSystemQuad.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>
#include <random>

using namespace cocos2d;

// Loads small QML documents with one or two Particle items, advances them by counted frames, and
// checks the item's own properties, the cocos system it builds, or the pixels drawn. The harness,
// the game window object and the temporary folder are created once and shared by all tests, while
// a document lives for one test or less. Before each test init() resets the random seed, the
// settings gate and the rule that an unannounced warning is a failure. A Particle is set up by the
// first frame after loading, so tests that call start() must run a frame first.
class tst_ParticleItem : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void seededEmittersDrawTheSamePixelsEveryRun();
    void emissionRateFollowsCapacityAndLifespan_data();
    void emissionRateFollowsCapacityAndLifespan();
    void startStopAndTheEndOfFiniteEffects();
    void settingsGate();
    void propertiesReachTheRunningSystem();
    void systemsThatCannotBeBuilt_data();
    void systemsThatCannotBeBuilt();
    void settingsFiles_data();
    void settingsFiles();
    void savedPropertyListReadsBack();
    void spinAndRadialAccelerationMoveTheQuads_data();
    void spinAndRadialAccelerationMoveTheQuads();
    void hugeValuesStayBounded_data();
    void hugeValuesStayBounded();
    void mutatedSettingsFilesAreHarmless();

private:
    // Loads body (inside a 200 x 200 root) with a stand-in game window publishing settings.
    ParticleItem* load(const QByteArray& body, int setupFrames = 1);
    QImage runScene(std::uint32_t seed, const char* name);
    // Path in the temporary folder that holds the texture, the settings files and the saved list.
    QString file(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // Declared first and so destroyed last, after the objects that may use its files.
    QTemporaryDir m_dir;
    std::unique_ptr<BridgeHarness> m_harness;
    // The object that QML sees as rootGameWindow; its settings carry the particlesEnabled switch.
    std::unique_ptr<QObject> m_window;
    std::unique_ptr<QObject> m_system;
};

void tst_ParticleItem::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The type has to be registered before a document that imports Lumo 1.0 is loaded.
    qmlRegisterType<ParticleItem>("Lumo", 1, 0, "Particle");
    // A plain white texture adds no colour of its own, so the pixel test can look for the
    // emitters' colours.
    QImage dot(8, 8, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::white);
    QVERIFY(dot.save(file("dot.png")));
    // The view has the same 200 x 200 size as the root item in load(), so item coordinates can be
    // used as pixel coordinates.
    m_harness = std::make_unique<BridgeHarness>(200, 200);
    QVERIFY(m_harness->ok());
    QQmlComponent window(m_harness->view()->engine());
    // The document is given as a string and needs no file, so the component is ready at once and
    // create() can follow directly.
    window.setData("import QtQuick 2.15\nItem { property QtObject settings: QtObject {"
                   " property bool particlesEnabled: true } }",
                   QUrl());
    m_window.reset(window.create());
    QVERIFY(m_window);
    m_system = std::make_unique<QObject>();
    // Both names are put on the root context before any Particle exists, so the documents loaded
    // later can resolve them. The context does not own the objects; the members above keep them
    // alive.
    m_harness->view()->rootContext()->setContextProperty(QStringLiteral("rootGameWindow"), m_window.get());
    m_harness->view()->rootContext()->setContextProperty(QStringLiteral("system"), m_system.get());
}

void tst_ParticleItem::init() {
    // A warning that no test announced with ignoreMessage() fails the run. One announcement covers
    // one message, so this also proves that a line is logged once and not repeated. The rule ends
    // with each test function and has to be set again here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Each test and each data row starts from the same random sequence, whatever ran before it.
    CCParticleSystem::setRandomSeed(1);
    // settingsGate() switches this off; setting it here keeps a test that stopped halfway from
    // disabling the particles of the next one.
    m_window->property("settings").value<QObject*>()->setProperty("particlesEnabled", true);
}

void tst_ParticleItem::cleanup() {
    m_harness->unload();
}

void tst_ParticleItem::cleanupTestCase() {
    // The harness goes first because its QML context still refers to the window object.
    m_harness.reset();
    m_window.reset();
}

// Wraps the body in a root item and returns the first Particle in it, or null if the document does
// not load. With setupFrames at 0 the caller gets the item before its set-up.
ParticleItem* tst_ParticleItem::load(const QByteArray& body, int setupFrames) {
    const QString document =
        QStringLiteral("import QtQuick 2.15\nimport Lumo 1.0\nItem { width: 200; height: 200\n") +
        QString::fromUtf8(body) + QStringLiteral("\n}\n");
    QQuickItem* root = m_harness->load(document);
    if (!root)
        return nullptr;
    // The set-up happens during a frame. Without one, autoStart would not have taken effect when
    // the caller looks.
    m_harness->frames(setupFrames);
    return root->findChild<ParticleItem*>();
}

QImage tst_ParticleItem::runScene(std::uint32_t seed, const char* name) {
    // One test calls this three times and cleanup() runs only after the last, so the previous
    // scene is removed here.
    m_harness->unload();
    // The seed is set before loading because the emitters start by themselves at set-up and draw
    // random numbers from then on.
    CCParticleSystem::setRandomSeed(seed);
    const QByteArray textureUrl = QUrl::fromLocalFile(file("dot.png")).toString().toUtf8();
    // A fountain falling under gravity on the left, a spiral of a radius emitter on the right.
    load("Rectangle { anchors.fill: parent; color: \"black\" }\n"
         "Particle { objectName: \"gravity\"; x: 50; y: 60; autoStart: true; rotation: -90\n"
         "  maxParticles: 200; particleLifespan: 1.5; particleLifespanVariance: 0.2\n"
         "  speed: 90; speedVariance: 30; angleVariance: 25; gravity: Qt.point(0, -120)\n"
         "  startParticleSize: 6; finishParticleSize: 2; textureFileName: \"" +
         textureUrl +
         "\"\n"
         "  startColor: Qt.rgba(1, 0.5, 0, 1); finishColor: Qt.rgba(1, 0, 0, 0.5) }\n"
         "Particle { objectName: \"radius\"; x: 150; y: 100; autoStart: true; emitterType: Particle.Radius\n"
         "  maxParticles: 150; particleLifespan: 2; minRadius: 5; maxRadius: 45; rotatePerSecond: 180\n"
         "  angleVariance: 180; startParticleSize: 5; finishParticleSize: 5\n"
         "  startColor: Qt.rgba(0, 0.6, 1, 1); finishColor: Qt.rgba(0, 1, 0.4, 1) }\n");
    // Fixed steps of 1/60 s, one second in all, make the picture independent of the machine's
    // speed.
    m_harness->frames(60, 1.0 / 60);
    return m_harness->grab(name);
}

// The same seed and frame steps give the same pixels; the particles are where the emitters put them
// (orange above and around the fountain, blue and green around the spiral's centre); another seed
// scatters them differently.
void tst_ParticleItem::seededEmittersDrawTheSamePixelsEveryRun() {
    // Two runs with seed 7 must match pixel for pixel. The run with seed 8 shows that the seed has
    // an effect, since identical pictures alone could also come from a scene without any
    // randomness.
    const QImage first = runScene(7, "particles-seed7");
    const QImage second = runScene(7, nullptr);
    const QImage other = runScene(8, nullptr);
    QCOMPARE(first, second);
    QVERIFY(first != other);
    int orangeLeft = 0, blueRight = 0, lit = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QColor c = first.pixelColor(x, y);
            // The three channels together reach 765 at most, so 60 leaves out black and nearly
            // black pixels.
            if (c.red() + c.green() + c.blue() > 60)
                ++lit;
            // Split at x = 100: the fountain's source is at x = 50 and the spiral's centre at x =
            // 150, so each colour is counted on its own emitter's side.
            if (x < 100 && c.red() > 100 && c.blue() < 60)
                ++orangeLeft;
            if (x > 100 && c.blue() + c.green() > 150 && c.red() < 60)
                ++blueRight;
        }
    }
    QVERIFY2(orangeLeft > 300, qPrintable(QString::number(orangeLeft)));
    QVERIFY2(blueRight > 300, qPrintable(QString::number(blueRight)));
    // Fewer than 20000 of the 40000 pixels may be lit, so a picture flooded with colour cannot
    // pass the two counts above.
    QVERIFY(lit < 200 * 200 / 2);
    // The spiral's centre stays clear (the radius starts at 5 and grows).
    QCOMPARE(first.pixelColor(150, 100), QColor(0, 0, 0));
}

// The rate is capacity divided by lifespan: 50 / 0.5 = 100 a second. A fractional capacity is
// rounded first, so 10.6 counts as 11. A lifespan of zero or less, or a negative capacity, must
// give 0 and not an infinite or negative rate.
void tst_ParticleItem::emissionRateFollowsCapacityAndLifespan_data() {
    QTest::addColumn<double>("maxParticles");
    QTest::addColumn<double>("lifespan");
    QTest::addColumn<double>("rate");
    QTest::newRow("50 over 0.5 s") << 50.0 << 0.5 << 100.0;
    QTest::newRow("lifespan 0") << 50.0 << 0.0 << 0.0;
    QTest::newRow("negative lifespan") << 50.0 << -1.0 << 0.0;
    QTest::newRow("capacity rounded") << 10.6 << 1.0 << 11.0;
    QTest::newRow("negative capacity") << -5.0 << 1.0 << 0.0;
}

void tst_ParticleItem::emissionRateFollowsCapacityAndLifespan() {
    QFETCH(double, maxParticles);
    QFETCH(double, lifespan);
    QFETCH(double, rate);
    ParticleItem* p = load("Particle { particleLifespan: 3; maxParticles: 30 }");
    QVERIFY(p);
    // 30 / 3 = 10. The item is never started here, so the rate comes from the properties without a
    // system.
    QCOMPARE(p->emissionRate(), 10.0);
    p->setMaxParticles(maxParticles);
    p->setParticleLifespan(lifespan);
    QCOMPARE(p->emissionRate(), rate);
    QVERIFY(std::isfinite(p->emissionRate()));
}

void tst_ParticleItem::startStopAndTheEndOfFiniteEffects() {
    // Component.onCompleted calls start() before the first frame, and 0 set-up frames keep that
    // moment visible to the test.
    ParticleItem* p = load("Particle { maxParticles: 50; particleLifespan: 1; duration: 2;"
                           " Component.onCompleted: start() }",
                           0);
    QVERIFY(p);
    m_harness->frames(1);
    // The early start() is not remembered either: the set-up frame that follows does not make the
    // item run.
    QVERIFY(!p->running()); // start() before set-up does nothing
    p->start();
    QVERIFY(p->running());
    CCParticleSystemQuad* system = p->particleSystem();
    QVERIFY(system);
    QCOMPARE(p->blendFuncSource(), 1.0);
    // At 60 frames a second, the last particle is born just before 2 s and lives 1 s more. One
    // frame before the end the item must still be running, although emission is over; the next
    // frame ends it.
    m_harness->frames(179); // 2 s of emission + 1 s of life = 180 frames
    QVERIFY(p->running());
    QVERIFY(system->getParticleCount() > 0);
    m_harness->frames(1);
    QVERIFY(!p->running());

    // An endless effect: a second start() changes nothing; stop() lets the particles live on.
    p->setDuration(ParticleItem::Infinite);
    p->start();
    m_harness->frames(30);
    const unsigned living = system->getParticleCount();
    p->start();
    // The same pointer and the same count show that the second start() neither rebuilt the system
    // nor cleared it.
    QCOMPARE(p->particleSystem(), system);
    QCOMPARE(system->getParticleCount(), living);
    p->stop();
    // stop() ends running at once, unlike the finite effect above, which keeps running until its
    // particles are gone.
    QVERIFY(!p->running());
    m_harness->frames(1);
    QVERIFY(system->getParticleCount() > 0);
    // Together with the frame before, 61 frames have passed since stop(), just over the 1 s
    // lifespan, so the youngest particle has died too.
    m_harness->frames(60);
    QCOMPARE(system->getParticleCount(), 0u);

    // A new capacity while running builds a new system.
    p->start();
    // From here the system is read through the item again, because the earlier pointer belongs to
    // the system built for 50 particles.
    p->setMaxParticles(80);
    QVERIFY(p->particleSystem() != nullptr);
    QCOMPARE(p->particleSystem()->getTotalParticles(), 80u);
    QVERIFY(p->running());
    // Drops the system together with its particles, where stop() would leave them to live out
    // their time.
    p->stopLivingParticles();
    QVERIFY(!p->particleSystem());
    QVERIFY(!p->running());
}

void tst_ParticleItem::settingsGate() {
    ParticleItem* p = load("Particle { maxParticles: 50; particleLifespan: 1; autoStart: true }");
    QVERIFY(p);
    QVERIFY(p->running()); // autoStart at set-up
    m_harness->frames(20);
    QObject* settings = m_window->property("settings").value<QObject*>();
    // Switching the setting is enough: the item reacts to the change itself, before another frame
    // is run.
    settings->setProperty("particlesEnabled", false);
    QVERIFY(!p->running());
    QVERIFY(!p->particleSystem()); // every particle is gone at once
    // While the setting is off, start() has no effect, and the request is not kept for later.
    p->start();
    QVERIFY(!p->running());
    settings->setProperty("particlesEnabled", true);
    QVERIFY(!p->running()); // nothing restarts by itself
    p->start();
    QVERIFY(p->running());
}

// Changes reach the running system at once.
void tst_ParticleItem::propertiesReachTheRunningSystem() {
    // The item is already running after load(), so each setter below has to pass its value on to
    // an existing system.
    ParticleItem* p = load("Particle { maxParticles: 20; particleLifespan: 1; autoStart: true;"
                           " blendFuncSource: 0 }");
    QVERIFY(p);
    CCParticleSystemQuad* s = p->particleSystem();
    QVERIFY(s);
    QCOMPARE(p->blendFuncSource(), 1.0); // 0 reads back as the renderer's default
    // Gravity and speed are set while the system is still in gravity mode. The switch to Radius
    // comes later, followed by the radius value that belongs to that mode.
    p->setGravity(QPointF(3, -4));
    p->setSpeed(12);
    p->setStartColor(QColor(255, 0, 0, 255));
    // Setting the alpha after the colour must change only that channel; red is checked to be still
    // 1. The tolerance allows for rounding in the colour's channels.
    p->setStartColorAlpha(0.5);
    p->setDuration(4);
    p->setBlendFuncDestination(ParticleItem::GL_ONE);
    p->setEmitterType(ParticleItem::Radius);
    p->setMaxRadius(30);
    QCOMPARE(s->getGravity().x, 3.0f);
    QCOMPARE(s->getGravity().y, -4.0f);
    QCOMPARE(s->getSpeed(), 12.0f);
    QCOMPARE(s->getStartColor().r, 1.0f);
    QVERIFY(qAbs(s->getStartColor().a - 0.5f) < 0.01f);
    QVERIFY(qAbs(p->startColorAlpha() - 0.5) < 0.01);
    QCOMPARE(s->getDuration(), 4.0f);
    QCOMPARE(s->getBlendFunc().dst, GLenum(1));
    QCOMPARE(s->getEmitterMode(), 1);
    QCOMPARE(s->getEndRadius(), 30.0f);
    // One announcement for one message. If setSpeed() below logged the unsupported type a second
    // time, the rule from init() would fail the test.
    QTest::ignoreMessage(QtWarningMsg, "WARNING: ParticleItem: unsupported emitterType: 5 should be either 0 "
                                       "(Gravity) or 1 (Radius)");
    p->setEmitterType(5);
    p->setSpeed(13);                // the same unsupported type is not logged again
    QCOMPARE(s->getSpeed(), 12.0f); // gravity values are left alone in an unknown mode
}

void tst_ParticleItem::systemsThatCannotBeBuilt_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<unsigned>("capacity"); // 0: no system
    // Either alternative of the pattern accepts the line as long as it names the missing file.
    QTest::newRow("missing texture") << QByteArray("maxParticles: 10; particleLifespan: 1; textureFileName: "
                                                   "\"no-such.png\"")
                                     << "CCImage: .*no-such.png.*|.*no-such.png.*" << 0u;
    // maxParticles is not set in this body, so the row also shows that its default is 0.
    QTest::newRow("maxParticles 0") << QByteArray("particleLifespan: 1")
                                    << "ParticleItem: WARNING: no particle system is built for maxParticles 0"
                                    << 0u;
    // Too large a capacity is not refused: the system is built with 100000 particles and runs.
    QTest::newRow("ten million")
        << QByteArray("maxParticles: 10000000; particleLifespan: 1")
        << "CCParticleSystem: WARNING: 10000000 particles asked for, capped at 100000" << 100000u;
}

// A system that cannot be built leaves running false after one log line; a huge capacity is capped.
void tst_ParticleItem::systemsThatCannotBeBuilt() {
    QFETCH(QByteArray, body);
    QFETCH(QString, warning);
    QFETCH(unsigned, capacity);
    ParticleItem* p = load("Particle { " + body + " }");
    QVERIFY(p);
    // Announced after loading and before start(), since the system is built only by start(). A
    // warning already given while loading would fail the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    p->start();
    // The capacity column decides both results: 0 means neither running nor a system, any other
    // value means both.
    QCOMPARE(p->running(), capacity > 0);
    QCOMPARE(p->particleSystem() ? p->particleSystem()->getTotalParticles() : 0u, capacity);
    // A few frames more show that a failed build is not tried and logged again on each frame.
    m_harness->frames(3);
}

// The document sets maxParticles to 10 and particleLifespan to 1 itself, so those two are expected
// unchanged in all rows. An empty warning column means that the file must be taken without a log
// line.
void tst_ParticleItem::settingsFiles_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QPointF>("gravity");
    QTest::addColumn<double>("maxParticles");
    // "b" comes first in the text but "a" comes first by name, so the speed is 9 and not 1. The
    // file's 40 for maxParticles loses to the 10 from QML.
    QTest::newRow("first member by name") << QByteArray("{\"b\": {\"speed\": 1}, \"a\": {\"speed\": 9, "
                                                        "\"gravity\": \"0,-20\", \"maxParticles\": 40}}")
                                          << QString() << 9.0 << QPointF(0, -20) << 10.0;
    // Gravity needs two numbers in its string; with one it keeps (0, 0), and nothing is logged.
    QTest::newRow("gravity with one number")
        << QByteArray("{\"a\": {\"gravity\": \"7\"}}") << QString() << 0.0 << QPointF(0, 0) << 10.0;
    QTest::newRow("QML value wins") << QByteArray("{\"a\": {\"particleLifespan\": 5}}") << QString() << 0.0
                                    << QPointF() << 10.0;
    QTest::newRow("malformed") << QByteArray("{\"a\": {\"speed\": ")
                               << "ParticleItem: WARNING: the particle "
                                  "file .* is not valid JSON: .*"
                               << 0.0 << QPointF() << 10.0;
    // Values of the wrong type, unknown names, and a fileName or objectName inside the file are
    // passed over silently. The capacity of -3 loses to the value from QML.
    QTest::newRow("hostile values")
        << QByteArray(
               "{\"a\": {\"maxParticles\": -3, \"speed\": \"fast\", \"fileName\": \"p.json\", "
               "\"objectName\": 5, \"startParticleSize\": 1e300, \"unknown\": 1, \"gravity\": [1, 2]}}")
        << QString() << 0.0 << QPointF() << 10.0;
    // Valid JSON whose top level is an array: there is no member to read, so the defaults stay and
    // no warning is due.
    QTest::newRow("not an object") << QByteArray("[1, 2, 3]") << QString() << 0.0 << QPointF() << 10.0;
}

// Values come from the first member by name; what QML set wins; bad files change nothing and log once.
void tst_ParticleItem::settingsFiles() {
    QFETCH(QByteArray, json);
    QFETCH(QString, warning);
    QFETCH(double, speed);
    QFETCH(QPointF, gravity);
    QFETCH(double, maxParticles);
    // The same file is rewritten for each row. It must be complete before load(), where the item
    // reads it.
    QVERIFY(writeFile(file("p.json"), json));
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    const QByteArray url = QUrl::fromLocalFile(file("p.json")).toString().toUtf8();
    ParticleItem* p = load("Particle { maxParticles: 10; particleLifespan: 1; fileName: \"" + url + "\" }");
    QVERIFY(p);
    QCOMPARE(p->speed(), speed);
    QCOMPARE(p->gravity(), gravity);
    QCOMPARE(p->particleLifespan(), 1.0);
    QCOMPARE(p->maxParticles(), maxParticles);
    // One row carries an objectName in its file; the item's own name must stay empty.
    QCOMPARE(p->objectName(), QString());
}

// The quad is 10 pixels high, so unturned its bottom-left corner lies 10 below its top-left one.
// After a quarter turn that edge is horizontal and the difference is 0.
void tst_ParticleItem::spinAndRadialAccelerationMoveTheQuads_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<double>("edgeDrop"); // bottom-left corner's y minus top-left's, 20 frames on
    QTest::addColumn<bool>("movesOut");   // the particle moved away from where it was born
    QTest::newRow("still") << QByteArray() << -10.0 << false;
    QTest::newRow("spun a quarter turn") << QByteArray("rotationStart: 90; rotationEnd: 90") << 0.0 << false;
    QTest::newRow("pushed out") << QByteArray("radialAcceleration: 300") << -10.0 << true;
    QTest::newRow("pushed sideways") << QByteArray("tangentialAcceleration: 300") << -10.0 << true;
}

// One particle, born off the source, with no speed: its spin turns its quad and a radial or tangential
// acceleration moves it.
void tst_ParticleItem::spinAndRadialAccelerationMoveTheQuads() {
    QFETCH(QByteArray, body);
    QFETCH(double, edgeDrop);
    QFETCH(bool, movesOut);
    ParticleItem* p = load("Particle { x: 100; y: 100; autoStart: true; maxParticles: 1; particleLifespan: 1;"
                           " startParticleSize: 10; finishParticleSize: 10; sourcePositionVariance: "
                           "Qt.point(10, 10); " +
                           body + " }");
    QVERIFY(p);
    // 1 particle over 1 s is a rate of one a second, so the first birth comes near frame 60. At
    // frame 66, and again 20 frames later, that particle is still within its lifespan.
    m_harness->frames(66); // one particle a second: the first is born after a second
    CCParticleSystemQuad* system = p->particleSystem();
    QVERIFY(system);
    QCOMPARE(system->fillVertices(), 1u);
    const ccV3F_C4B_T2F* v = system->vertices();
    // Vertices 0 and 4 are opposite corners of the quad, so their midpoint is its centre, however
    // far it has turned. The centre is copied now because the next fill writes the vertices anew.
    const QPointF born((v[0].x + v[4].x) / 2, (v[0].y + v[4].y) / 2);
    m_harness->frames(20);
    QCOMPARE(system->fillVertices(), 1u);
    v = system->vertices();
    QVERIFY2(std::abs((v[0].y - v[2].y) - edgeDrop) < 1e-3, qPrintable(QString::number(v[0].y - v[2].y)));
    const QPointF now((v[0].x + v[4].x) / 2, (v[0].y + v[4].y) / 2);
    // From rest, a push of 300 over 20 frames (1/3 s) moves a particle about 300 / 9 / 2 = 17
    // pixels, far above the limit of 1. Without acceleration the centre stays put.
    QCOMPARE(QLineF(born, now).length() > 1, movesOut);
}

void tst_ParticleItem::hugeValuesStayBounded_data() {
    QTest::addColumn<QByteArray>("body"); // the Particle's own settings
    QTest::addColumn<QByteArray>("json"); // a settings file, or none
    QTest::addColumn<unsigned>("capacity");
    // 1e300 fits a double but is far beyond a float's range of about 3.4e38, so a plain conversion
    // would hand infinities to the system.
    const QByteArray huge = "startParticleSize: 1e300; finishParticleSize: -1e300; speed: 1e300; "
                            "gravity: Qt.point(1e300, -1e300); radialAcceleration: -1e300; duration: 1e300";
    QTest::newRow("from QML") << "maxParticles: 200; particleLifespan: 1; " + huge << QByteArray() << 200u;
    // The capacity comes from the file here, since the body leaves maxParticles out. The lifespan
    // of 1 from QML wins over the file's 1e300, so particles are born within the frames that are
    // run.
    QTest::newRow("from a settings file, ten million particles")
        << QByteArray("particleLifespan: 1")
        << QByteArray("{\"a\": {\"maxParticles\": 10000000, \"startParticleSize\": 1e300, "
                      "\"finishParticleSize\": 1e300, \"speed\": 1e300, \"gravity\": \"1e300,-1e300\", "
                      "\"particleLifespan\": 1e300}}")
        << 100000u;
}

// Sizes, speeds, accelerations and times from QML or a file reach the kit as finite numbers within
// bounds (sizes at most 4096 pixels), the capacity stays capped, and what is drawn stays finite.
void tst_ParticleItem::hugeValuesStayBounded() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, json);
    QFETCH(unsigned, capacity);
    QByteArray fileProperty;
    if (!json.isEmpty()) {
        QVERIFY(writeFile(file("huge.json"), json));
        fileProperty = "; fileName: \"" + QUrl::fromLocalFile(file("huge.json")).toString().toUtf8() + "\"";
    }
    // True for the row with ten million particles and not for the one with 200; only a capped
    // capacity logs this line.
    if (capacity > 100000 - 1)
        QTest::ignoreMessage(QtWarningMsg,
                             "CCParticleSystem: WARNING: 10000000 particles asked for, capped at 100000");
    ParticleItem* p = load("Particle { " + body + fileProperty + " }");
    QVERIFY(p);
    p->start();
    CCParticleSystemQuad* system = p->particleSystem();
    QVERIFY(system);
    QCOMPARE(system->getTotalParticles(), capacity);
    // Size and speed must end exactly on their upper bounds, 4096 and one million, and not just
    // somewhere below infinity.
    QCOMPARE(system->getStartSize(), 4096.0f);
    QCOMPARE(system->getSpeed(), 1e6f);
    QVERIFY(std::isfinite(system->getGravity().x) && std::isfinite(system->getLife()));
    m_harness->frames(20);
    const unsigned count = system->fillVertices();
    QVERIFY(count > 0);
    const ccV3F_C4B_T2F* v = system->vertices();
    // Each particle is drawn as two triangles, six vertices, so the loop covers all that the fill
    // reported.
    for (unsigned i = 0; i < count * 6; ++i)
        QVERIFY2(std::isfinite(v[i].x) && std::isfinite(v[i].y), qPrintable(QString::number(i)));
}

// The saved list names the capacity and the texture without folders; the kit's reader builds the same
// system from it.
void tst_ParticleItem::savedPropertyListReadsBack() {
    const QByteArray textureUrl = QUrl::fromLocalFile(file("dot.png")).toString().toUtf8();
    ParticleItem* p = load("Particle { maxParticles: 33; particleLifespan: 1.5; speed: 20; autoStart: true;"
                           " emitterType: Particle.Radius; minRadius: 4; maxRadius: 40;"
                           " textureFileName: \"" +
                           textureUrl + "\" }");
    QVERIFY(p);
    QVERIFY(p->particleSystem());
    p->saveAsPList(QUrl::fromLocalFile(file("saved.plist")));
    QFile saved(file("saved.plist"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    QVERIFY(text.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist")));
    // The texts are compared with their line breaks, so the layout of the list is part of what is
    // checked.
    QVERIFY(text.contains(QLatin1String("<key>maxParticles</key>\n<real>33</real>\n")));
    // The item was given a full file URL, but only the name may be written.
    QVERIFY(text.contains(QLatin1String("<key>textureFileName</key>\n<string>dot.png</string>\n")));
    // The document does not set the blend source, so this is the default being saved.
    QVERIFY(text.contains(QLatin1String("<key>blendFuncSource</key>\n<integer>1</integer>\n")));
    // The texture is named without a folder and dot.png lies beside saved.plist, so the reader can
    // find it there.
    CCParticleSystemQuad* read =
        CCParticleSystemQuad::particleWithFile(file("saved.plist").toUtf8().constData());
    QVERIFY(read);
    QCOMPARE(read->getTotalParticles(), 33u);
    QCOMPARE(read->getLife(), 1.5f);
    QCOMPARE(read->getEmitterMode(), 1);
    QCOMPARE(read->getStartRadius(), 4.0f);
    QCOMPARE(read->getEndRadius(), 40.0f);
    QVERIFY(read->getTexture());
}

// Settings files mutated from a valid one (a fixed seed; LUMO_FUZZ_ITERATIONS runs longer by hand):
// each is loaded by a Particle that then starts and runs a few frames. Nothing crashes (the sanitizer
// run watches memory), and a system that is built stays within the kit's capacity limit.
void tst_ParticleItem::mutatedSettingsFilesAreHarmless() {
    const QByteArray valid =
        "{\"fire\": {\"maxParticles\": 40, \"particleLifespan\": 0.8, \"speed\": 30, "
        "\"gravity\": \"0,-20\", \"emitterType\": 1, \"maxRadius\": 20, \"duration\": 2, "
        "\"startColor\": \"#ff8800\", \"startParticleSize\": 4, \"x\": 10, "
        "\"textureFileName\": \"dot.png\", \"positionType\": 2, \"blendFuncSource\": 770}}";
    // Pieces that break the structure, put a known key in an odd place, or bring in extreme
    // numbers. The mutations below insert them at random positions.
    const char* const tokens[] = {"{",
                                  "}",
                                  "[",
                                  "]",
                                  "\"",
                                  ",",
                                  ":",
                                  "-1",
                                  "0",
                                  "1e308",
                                  "-1e308",
                                  "10000000",
                                  "null",
                                  "true",
                                  "\"x\":",
                                  "\"maxParticles\":",
                                  "\"fileName\":",
                                  "\"\\u0000\""};
    // If the variable is set but is not a number, its value reads as 0 and the loop does not run
    // at all.
    const int iterations = qEnvironmentVariableIsSet("LUMO_FUZZ_ITERATIONS")
                               ? qEnvironmentVariableIntValue("LUMO_FUZZ_ITERATIONS")
                               : 60;
    // This generator gives the same sequence on every platform for a given seed, so a failing
    // iteration can be repeated.
    std::mt19937 random(11);
    const QByteArray url = QUrl::fromLocalFile(file("fuzz.json")).toString().toUtf8();
    for (int i = 0; i < iterations; ++i) {
        QByteArray json = valid;
        // One to four changes are applied to a copy of the valid text, so many files stay close
        // enough to JSON to get past the parser.
        for (int step = 0, steps = 1 + int(random() % 4); step < steps; ++step) {
            // The position may equal the length, which makes an insertion append to the end.
            const int at = int(random() % unsigned(json.size() + 1));
            switch (random() % 4) {
            case 0:
                json.insert(at, tokens[random() % (sizeof(tokens) / sizeof(tokens[0]))]);
                break;
            case 1:
                // Removes 0 to 15 bytes; a count that reaches past the end is cut off there.
                json.remove(at, int(random() % 16));
                break;
            case 2:
                // The position can be one past the last byte, so it is pulled back to the last
                // one. An empty text has no byte to replace and is skipped.
                if (!json.isEmpty())
                    json[qMin(at, int(json.size()) - 1)] = char(random());
                break;
            default:
                // The value is read as a signed number and divided by 1000, giving numbers between
                // about -2.1 and 2.1 million.
                json.insert(at, QByteArray::number(double(int(random())) * 1e-3));
                break;
            }
        }
        QVERIFY(writeFile(file("fuzz.json"), json));
        // Bad files may log (that is their job); the lines are dropped.
        QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // Nothing but the file name is set in QML, so no value from QML can hide what the mutated
        // file asks for.
        ParticleItem* p = load("Particle { fileName: \"" + url + "\" }");
        if (p) {
            p->start();
            m_harness->frames(3);
            // The damaged text may ask for any capacity, or none that can be built. Only a system
            // that exists can be measured against the limit.
            if (p->particleSystem())
                QVERIFY(p->particleSystem()->getTotalParticles() <= unsigned(kCCParticleMaxCapacity));
            QVERIFY(std::isfinite(p->emissionRate()));
        }
        // The document is unloaded while the silent handler is still in place, so lines logged
        // during teardown are dropped as well. The previous handler then returns for the next
        // iteration.
        m_harness->unload();
        qInstallMessageHandler(previous);
    }
}

QTEST_MAIN(tst_ParticleItem)
#include "tst_particleitem.moc"
