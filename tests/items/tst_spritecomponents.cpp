// The engine's sprite components in a real QML engine without a renderer: the content-scale file
// choice, sprite timing on a fixed animation step (frame index after k steps, completion), sequence
// switching, and the timing and start-position rules of Sprite.
#include "FixedStepAnimationDriver.h"
#include "LumoTypeRegistry.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_SpriteComponents : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fileChoice_data();
    void fileChoice();
    void fileIsChosenOnce();
    void frameIndexAfterSteps_data();
    void frameIndexAfterSteps();
    void finishedSpriteHandsOver();
    void timingAndStartPosition();
    void jumpTo();
    void parallaxCopies_data();
    void parallaxCopies();
    void parallaxLeavesNoGap_data();
    void parallaxLeavesNoGap();
    void parallaxWithoutPicture();

private:
    QObject* create(const QByteArray& body);
    QObject* parallax(const QPointF& velocity);
    void steps(int count, double dt = 1.0 / 60);

    std::unique_ptr<QQmlEngine> m_engine;
    QObject* m_window = nullptr; // stands in for the game window
    FixedStepAnimationDriver* m_driver = nullptr;
    // Owns what create() returns. The tests hold plain pointers into these object trees, valid
    // until cleanup() clears the list.
    std::vector<std::unique_ptr<QObject>> m_objects;
};

void tst_SpriteComponents::initTestCase() {
    // Registers the compiled-in QML files explicitly, because resources linked from a static
    // library are not registered by themselves. init() relies on it when it adds qrc:/qml as an
    // import path.
    Q_INIT_RESOURCE(lumo_qml);
    LumoTypeRegistry::registerAll(true);
}

void tst_SpriteComponents::init() {
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qml"));
    QQmlComponent window(m_engine.get());
    // The list names the usable suffixes in order of preference, and the map gives each one its
    // content scale. The tests expect the inverse of that scale as the image factor: "-hd" gives 1
    // / 2 = 0.5, "-hd2" gives 1 / 4 = 0.25 and "-sd" gives 1.
    window.setData(R"(import QtQml 2.15
QtObject {
    property var __scaleImageSuffixList: ["-hd", "-sd"]
    property var contentScalingFileSuffixes: ({
        "-sd": { "scaleThreshold": 1, "internalContentScaleFactor": 1 },
        "-hd": { "scaleThreshold": 2, "internalContentScaleFactor": 2 },
        "-hd2": { "scaleThreshold": 2.5, "internalContentScaleFactor": 4 } }) })",
                   QUrl());
    m_window = window.create();
    QVERIFY2(m_window, qPrintable(window.errorString()));
    // Set before a test creates anything: the components look these names up in the root context,
    // so every object made by create() sees the same window.
    m_engine->rootContext()->setContextProperty(QStringLiteral("rootGameWindow"), m_window);
    m_engine->rootContext()->setContextProperty(QStringLiteral("contentScaleFactorValid"), true);
    // Installed while no animation exists yet, so the animations of a test run on this driver and
    // not on real time. A new driver per row also keeps time already spent in one row out of the
    // next.
    m_driver = new FixedStepAnimationDriver();
    m_driver->install();
}

void tst_SpriteComponents::cleanup() {
    // The order matters: the objects go while their engine still exists, the driver is uninstalled
    // before it is deleted, and the window goes last because the engine's root context refers to
    // it.
    m_objects.clear();
    m_driver->uninstall();
    delete m_driver;
    m_driver = nullptr;
    m_engine.reset();
    delete m_window;
    m_window = nullptr;
}

QObject* tst_SpriteComponents::create(const QByteArray& body) {
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick 2.15\nimport Lumo 1.0\n" + body,
                      QUrl(QStringLiteral("file:///game/main.qml")));
    QObject* object = component.create();
    // On a QML error the messages are printed and null is returned. Callers check the result with
    // QVERIFY, which stops the test function before the pointer is used.
    if (!object) {
        qWarning() << component.errors();
        return nullptr;
    }
    m_objects.emplace_back(object);
    return object;
}

void tst_SpriteComponents::steps(int count, double dt) {
    for (int i = 0; i < count; ++i) {
        m_driver->advance(dt);
        // Delivers events posted during a step before time moves on, so work queued by one step is
        // not put off until after the whole run.
        QCoreApplication::processEvents();
    }
}

void tst_SpriteComponents::fileChoice_data() {
    QTest::addColumn<QStringList>("suffixes"); // usable at the current scale, best first
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<double>("factor");
    // The order inside each list decides: the first entry is the one expected in the chosen name.
    // x3 therefore yields "-hd2" although "-hd" and "-sd" are usable too.
    const QStringList x1{"-sd"}, x2{"-hd", "-sd"}, x3{"-hd2", "-hd", "-sd"}, none;
    QTest::newRow("scale 2, plain name") << x2 << "button.png"
                                         << "file:///game/button-hd.png" << 0.5;
    QTest::newRow("scale 2, -sd name") << x2 << "button-sd.png"
                                       << "file:///game/button-hd.png" << 0.5;
    QTest::newRow("scale 1, -hd2 name") << x1 << "button-hd2.png"
                                        << "file:///game/button-sd.png" << 1.0;
    QTest::newRow("scale 3") << x3 << "img/sheet.json"
                             << "file:///game/img/sheet-hd2.json" << 0.25;
    // The suffix in the requested name does not count as a wish: "-hd2" is removed, and the first
    // entry of the list, "-hd", takes its place.
    QTest::newRow("texture limit left -hd2 out") << x2 << "b-hd2.png"
                                                 << "file:///game/b-hd.png" << 0.5;
    // Only a suffix at the end of the base name is replaced. The "-sd" in the folder must survive,
    // or the path would point to another folder.
    QTest::newRow("suffix in a folder name stays") << x2 << "img-sd/button.png"
                                                   << "file:///game/img-sd/button-hd.png" << 0.5;
    // One suffix is removed and one is added: "a-hd-hd" becomes "a-hd", then "a-hd-sd". Stripping
    // repeatedly would give "a-sd".
    QTest::newRow("one suffix at most") << x1 << "a-hd-hd.png"
                                        << "file:///game/a-hd-sd.png" << 1.0;
    QTest::newRow("no ending") << x2 << "plain"
                               << "file:///game/plain-hd" << 0.5;
    QTest::newRow("absolute name") << x2 << "file:///other/b.png"
                                   << "file:///other/b-hd.png" << 0.5;
    // With an empty list the chosen name stays empty and the factor falls back to 1, so the inner
    // image gets no source at all.
    QTest::newRow("no usable suffix: nothing chosen") << none << "button.png"
                                                      << "" << 1.0;
}

void tst_SpriteComponents::fileChoice() {
    QFETCH(QStringList, suffixes);
    QFETCH(QString, filename);
    QFETCH(QString, chosen);
    QFETCH(double, factor);
    // Must come before create(), since the choice is made when the image is built and later
    // changes to the list are ignored, as fileIsChosenOnce() shows.
    m_window->setProperty("__scaleImageSuffixList", suffixes);
    QObject* image = create("MultiResolutionImage { source: \"" + filename.toUtf8() + "\" }");
    QVERIFY(image);
    QObject* chooser = image->findChild<QObject*>(QStringLiteral("multiResImage_fileChooser"));
    QVERIFY(chooser);
    QCOMPARE(chooser->property("modifiedFilename").toString(), chosen);
    QCOMPARE(chooser->property("internalScaleFactorForMultiResImages").toDouble(), factor);
    auto* inner = image->findChild<QQuickItem*>(QStringLiteral("multiResImage_image"));
    // The chooser's result has to reach the picture: the inner image loads the chosen file and is
    // scaled by the factor, so a file with twice the pixels shows at its logical size.
    QCOMPARE(inner->property("source").toUrl().toString(), chosen);
    QCOMPARE(inner->scale(), factor);
}

void tst_SpriteComponents::fileIsChosenOnce() {
    QObject* image = create(R"(MultiResolutionImage { source: "button.png" })");
    QVERIFY(image);
    QObject* chooser = image->findChild<QObject*>(QStringLiteral("multiResImage_fileChooser"));
    QCOMPARE(chooser->property("modifiedFilename").toString(), QStringLiteral("file:///game/button-hd.png"));
    // Both inputs change after creation, the list and then the source. Either one would give
    // another name if the choice were bound to it: "-hd2" would now be preferred, and the base
    // name would be "other".
    m_window->setProperty("__scaleImageSuffixList", QStringList{"-hd2", "-hd", "-sd"});
    image->setProperty("source", QStringLiteral("other.png"));
    QCOMPARE(chooser->property("modifiedFilename").toString(), QStringLiteral("file:///game/button-hd.png"));
    QCOMPARE(chooser->property("internalScaleFactorForMultiResImages").toDouble(), 0.5);
}

void tst_SpriteComponents::frameIndexAfterSteps_data() {
    QTest::addColumn<QByteArray>("sprite"); // properties of a Sprite of 10 x 10 frames
    QTest::addColumn<int>("steps");         // of 1/60 s
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("finished");
    QTest::addColumn<bool>("running");
    // A frame lasts 1000 / 20 = 50 ms and a step about 16.7 ms, so a frame spans three steps. The
    // step counts stay clear of the exact frame limits, where rounding could decide: 4 steps are
    // 67 ms (frame 1), 10 are 167 ms (frame 3), and 13 are 217 ms, past the 200 ms loop.
    const QByteArray rate20 = "frameCount: 4; frameRate: 20";
    QTest::newRow("20 fps, start") << rate20 << 2 << 0 << 0 << true;
    QTest::newRow("20 fps, 50 ms on") << rate20 << 4 << 1 << 0 << true;
    QTest::newRow("20 fps, 150 ms on") << rate20 << 10 << 3 << 0 << true;
    QTest::newRow("20 fps, loops to 0") << rate20 << 13 << 0 << 0 << true;
    // One run takes 4 x 100 = 400 ms and both take 800 ms. 28 steps are 467 ms, which is 67 ms
    // into the second run and so frame 0; 47 steps are 783 ms, still frame 3; 49 steps are 817 ms,
    // just over the end.
    const QByteArray twice =
        "frameCount: 4; frameDuration: 100; loop: false; repeatCount: 2; restoreOriginalFrame: false";
    QTest::newRow("two runs, second run") << twice << 28 << 0 << 0 << true;
    QTest::newRow("two runs, before the eighth step") << twice << 47 << 3 << 0 << true;
    QTest::newRow("two runs, over: last frame stays") << twice << 49 << 3 << 1 << false;
    QTest::newRow("two runs, long over") << twice << 200 << 3 << 1 << false;
    // 30 steps are 500 ms, past the single run of 400 ms. Here restoreOriginalFrame keeps its
    // default, and the sprite returns to frame 0 instead of staying on frame 3.
    QTest::newRow("restore the first frame")
        << QByteArray("frameCount: 4; frameDuration: 100; loop: false") << 30 << 0 << 1 << false;
    // A bad rate or count does not end the animation: no finish is signalled and the sequence
    // still reports that it runs, while the frame index stays at 0.
    QTest::newRow("negative frame rate: the first frame stays")
        << QByteArray("frameCount: 4; frameRate: -5") << 30 << 0 << 0 << true;
    QTest::newRow("frame count 0: nothing runs")
        << QByteArray("frameRate: 20; frameCount: 0") << 30 << 0 << 0 << true;
}

void tst_SpriteComponents::frameIndexAfterSteps() {
    QFETCH(QByteArray, sprite);
    QFETCH(int, steps);
    QFETCH(int, frame);
    QFETCH(int, finished);
    QFETCH(bool, running);
    // The message has to be announced before create(), as it is logged while the sprite is set up.
    // ignoreMessage() also fails the test if the line never comes, so this checks the warning as
    // well as hiding it.
    if (sprite.contains("frameCount: 0"))
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("WARNING: Sprite: frameCount .* must be positive"));
    if (sprite.contains("frameRate: -"))
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("WARNING: Sprite: the frame rate .* must be positive"));
    QObject* sequence = create(
        "SpriteSequence { Sprite { objectName: \"s\"; frameWidth: 10; frameHeight: 10; " + sprite + " } }");
    QVERIFY(sequence);
    QObject* s = sequence->findChild<QObject*>(QStringLiteral("s"));
    // Connected after creation but before the first step, so a finish that happens as time
    // advances is counted.
    QSignalSpy spy(s, SIGNAL(animationFinished()));
    // The fetched variable hides the method of the same name, hence the explicit this.
    this->steps(steps);
    QCOMPARE(s->property("__frame").toInt(), frame);
    QCOMPARE(spy.count(), finished);
    QCOMPARE(sequence->property("running").toBool(), running);
}

void tst_SpriteComponents::finishedSpriteHandsOver() {
    QObject* sequence = create(R"(SpriteSequence {
        Sprite { name: "hit"; frameWidth: 10; frameHeight: 10; frameCount: 2; frameDuration: 100; to: "idle" }
        Sprite { name: "idle"; frameWidth: 10; frameHeight: 10; frameCount: 3; frameDuration: 100 } })");
    QVERIFY(sequence);
    QSignalSpy finished(sequence, SIGNAL(animationFinished()));
    QSignalSpy changed(sequence, SIGNAL(animationChanged(QString)));
    // "hit" takes 2 x 100 = 200 ms and 13 steps are 217 ms, so "idle" has been current for less
    // than one of its 100 ms frames and must still show frame 0.
    steps(13); // 217 ms: "hit" ran its two frames once
    // A single finish and a single change: "idle" loops and has no end to report, and the choice
    // of the first sprite at creation came before the spies were connected.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("idle"));
    auto* idle = qvariant_cast<QObject*>(sequence->property("currentAnimation"));
    QCOMPARE(idle->property("name").toString(), QStringLiteral("idle"));
    QCOMPARE(idle->property("running").toBool(), true);
    QCOMPARE(idle->property("__frame").toInt(), 0);
    QCOMPARE(idle->property("loop").toBool(), true); // no "to": loops by default
}

void tst_SpriteComponents::timingAndStartPosition() {
    QObject* sequence = create(R"(SpriteSequence { width: 64
        Sprite { objectName: "a"; frameWidth: 32; frameHeight: 16; frameCount: 4; frameDuration: 100
                 startFrameColumn: 5; startFrameRow: 2 }
        Rectangle { objectName: "other"; width: 5; height: 5 } })");
    QVERIFY(sequence);
    QObject* a = sequence->findChild<QObject*>(QStringLiteral("a"));
    // Rate and duration follow from frameDuration: 1000 / 100 = 10 frames per second, and 4 x 100
    // = 400 ms for one run.
    QCOMPARE(a->property("frameRate").toDouble(), 10.0);
    QCOMPARE(a->property("duration").toInt(), 400);
    // Column and row count from 1, so the offset in the picture is (5 - 1) x 32 = 128 across and
    // (2 - 1) x 16 = 16 down.
    QCOMPARE(a->property("frameX").toInt(), 128);
    QCOMPARE(a->property("frameY").toInt(), 16);
    QCOMPARE(a->property("loop").toBool(), true);
    // The sequence is 64 wide and the frame 32, which makes the horizontal scale 64 / 32 = 2.
    QCOMPARE(sequence->property("__xScale").toDouble(), 2.0);
    QCOMPARE(sequence->property("height").toDouble(), 16.0); // unset: the frame's height
    // The dependency also works the other way: writing the rate recomputes the frame duration,
    // 1000 / 20 = 50 ms, and with it the run, 4 x 50 = 200 ms.
    a->setProperty("frameRate", 20);
    QCOMPARE(a->property("frameDuration").toInt(), 50);
    QCOMPARE(a->property("duration").toInt(), 200);
    // Centred on the sequence's position; a non-sprite child is left alone.
    QCOMPARE(qobject_cast<QQuickItem*>(a)->x(), -16.0);
    auto* other = sequence->findChild<QQuickItem*>(QStringLiteral("other"));
    QVERIFY(other->isVisible());
    QCOMPARE(other->x(), 0.0);
    // The Rectangle is a child of the sequence but must not be listed as a sprite.
    QCOMPARE(sequence->property("sprites").toList().size(), 1);
}

void tst_SpriteComponents::jumpTo() {
    QObject* sequence = create(R"(SpriteSequence {
        Sprite { name: "a"; frameWidth: 10; frameHeight: 10; frameCount: 4; frameDuration: 100 }
        Sprite { name: "b"; frameWidth: 20; frameHeight: 10; frameCount: 4; frameDuration: 100 } })");
    QVERIFY(sequence);
    QSignalSpy changed(sequence, SIGNAL(animationChanged(QString)));
    // 333 ms, so "a" is on its last frame and the restart below is visible as a drop from 3 to 0.
    steps(20);
    auto* a = qvariant_cast<QObject*>(sequence->property("currentAnimation"));
    QCOMPARE(a->property("__frame").toInt(), 3);
    // A QML function with untyped parameters takes QVariant arguments, so the name has to be
    // wrapped for invokeMethod() to find the method.
    QMetaObject::invokeMethod(sequence, "jumpTo", Q_ARG(QVariant, QStringLiteral("a")));
    QCOMPARE(changed.count(), 0); // the same animation: no change, but a restart
    QCOMPARE(a->property("__frame").toInt(), 0);
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("ERROR: sprite animation with name 'nope' could not"));
    // An unknown name is logged and otherwise ignored: the current sprite stays current.
    QMetaObject::invokeMethod(sequence, "jumpTo", Q_ARG(QVariant, QStringLiteral("nope")));
    QCOMPARE(qvariant_cast<QObject*>(sequence->property("currentAnimation")), a);
    // Writing goalSprite switches just as a jump does. The old sprite is hidden, and the sequence,
    // which has no width of its own here, takes the new frame's width: 20 instead of 10.
    sequence->setProperty("goalSprite", QStringLiteral("b"));
    QCOMPARE(changed.count(), 1);
    auto* b = qvariant_cast<QObject*>(sequence->property("currentAnimation"));
    QCOMPARE(b->property("name").toString(), QStringLiteral("b"));
    QVERIFY(!qobject_cast<QQuickItem*>(a)->isVisible());
    QCOMPARE(sequence->property("width").toDouble(), 20.0);
    QCOMPARE(sequence->property("currentAnimationIndex").toInt(), 1);
}

// A background of a 100 x 20 picture moving at velocity; its four copies found by objectName.
QObject* tst_SpriteComponents::parallax(const QPointF& velocity) {
    // Static, so the picture is written once, serves all rows and is removed when the program
    // ends.
    static QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("strip-hd.png"));
    if (!QFile::exists(picture)) {
        QImage image(200, 40, QImage::Format_RGB32); // -hd: 100 x 20 logical
        image.fill(Qt::red);
        image.save(picture);
    }
    // The QML asks for strip.png, but the file on disk is strip-hd.png. The choice of "-hd" finds
    // it, and the factor 0.5 turns 200 x 40 pixels into the 100 x 20 that the expected positions
    // are based on.
    return create(QStringLiteral("ParallaxScrollingBackground { sourceImage: \"%1\"; "
                                 "movementVelocity: Qt.point(%2, %3) }")
                      .arg(QUrl::fromLocalFile(dir.filePath(QStringLiteral("strip.png"))).toString())
                      .arg(velocity.x())
                      .arg(velocity.y())
                      .toUtf8());
}

void tst_SpriteComponents::parallaxCopies_data() {
    QTest::addColumn<QPointF>("velocity");
    QTest::addColumn<int>("steps");               // of 1/60 s
    QTest::addColumn<QList<double>>("positions"); // of the four copies on the axis of motion
    QTest::addColumn<QList<double>>("limiters");
    // Copies line up against the direction of motion, one width apart. Each limiter is the
    // distance travelled at which that copy jumps: 1.5 widths for the first, then one width more
    // for each following copy.
    QTest::newRow("right, start") << QPointF(60, 0) << 0 << QList<double>{0, -100, -200, -300}
                                  << QList<double>{150, 250, 350, 450};
    // 151 steps at 1 pixel each pass the limiter at 150. Copy 1 then moves back by the length of
    // all four copies, from 0 to -400, and its limiter grows by the same 400 to 550.
    QTest::newRow("right, copy 1 jumped at 150")
        << QPointF(60, 0) << 151 << QList<double>{-400, -100, -200, -300}
        << QList<double>{550, 250, 350, 450};
    QTest::newRow("left, start") << QPointF(-60, 0) << 0 << QList<double>{0, 100, 200, 300}
                                 << QList<double>{150, 250, 350, 450};
    // 253 pixels pass the limiters at 150 and 250 but not the one at 350, so two copies have moved
    // on by 400 and two are where they started.
    QTest::newRow("left, copies 1 and 2 jumped")
        << QPointF(-60, 0) << 253 << QList<double>{400, 500, 200, 300} << QList<double>{550, 650, 350, 450};
    // On the vertical axis the height of 20 takes the place of the width: the spacing is 20 and
    // the first limiter is 1.5 x 20 = 30.
    QTest::newRow("up, copies 1 apart by the height")
        << QPointF(0, -30) << 0 << QList<double>{0, 20, 40, 60} << QList<double>{30, 50, 70, 90};
}

void tst_SpriteComponents::parallaxCopies() {
    QFETCH(QPointF, velocity);
    QFETCH(int, steps);
    QFETCH(QList<double>, positions);
    QFETCH(QList<double>, limiters);
    QObject* background = parallax(velocity);
    QVERIFY(background);
    this->steps(steps);
    const bool horizontal = velocity.x() != 0;
    const char* names[] = {"parallaxItem", "parallaxItem2", "parallaxItem3", "parallaxItem4"};
    for (int i = 0; i < 4; ++i) {
        auto* copy = background->findChild<QQuickItem*>(QLatin1String(names[i]));
        QVERIFY(copy);
        // These positions are relative to the moving parent item, so steady scrolling does not
        // show in them; they change only when a copy jumps.
        QCOMPARE(horizontal ? copy->x() : copy->y(), positions[i]);
        QCOMPARE(copy->property(horizontal ? "limiterX" : "limiterY").toDouble(), limiters[i]);
    }
    auto* image2 = background->findChild<QObject*>(QStringLiteral("image2"));
    // The second copy is mirrored along the axis of motion and the third is not, so the edges
    // where copy 2 meets its neighbours show the same side of the picture.
    QCOMPARE(image2->property(horizontal ? "mirrorX" : "mirrorY").toBool(), true);
    QCOMPARE(background->findChild<QObject*>(QStringLiteral("image3"))->property("mirrorX").toBool(), false);
}

void tst_SpriteComponents::parallaxLeavesNoGap_data() {
    QTest::addColumn<double>("velocity"); // pixels per second, horizontal
    QTest::addColumn<double>("dt");
    // 400 steps at this speed cover only about 47 pixels, so no copy reaches its limiter and the
    // starting layout alone has to fill the view.
    QTest::newRow("slow, 60 fps") << 7.0 << 1.0 / 60;
    QTest::newRow("game speed, 60 fps") << 90.0 << 1.0 / 60;
    QTest::newRow("fast, 60 fps") << 1500.0 << 1.0 / 60;
    // The largest stride of the rows, 1500 x 0.05 = 75 pixels per step, so a copy can overshoot
    // its limiter by most of a picture width before it is moved.
    QTest::newRow("fast, 20 fps") << 1500.0 << 0.05;
    QTest::newRow("to the left, 30 fps") << -333.0 << 1.0 / 30;
}

void tst_SpriteComponents::parallaxLeavesNoGap() {
    QFETCH(double, velocity);
    QFETCH(double, dt);
    QObject* background = parallax(QPointF(velocity, 0));
    QVERIFY(background);
    QList<QQuickItem*> copies;
    for (const char* name : {"parallaxItem", "parallaxItem2", "parallaxItem3", "parallaxItem4"})
        copies << background->findChild<QQuickItem*>(QLatin1String(name));
    QQuickItem* moving = copies[0]->parentItem();
    // The view is the background's own 100-wide box: some copy covers every part of it, always.
    for (int step = 0; step < 400; ++step) {
        // Checked after every single step, since a gap may last for one frame only.
        this->steps(1, dt);
        QList<QPair<double, double>> spans;
        for (QQuickItem* copy : copies)
            spans << qMakePair(moving->x() + copy->x(), moving->x() + copy->x() + 100);
        // Sorted by left edge, the spans can be swept once while covered holds the right end
        // reached so far. After 40 pixels to the right they start at -260, -160, -60 and 40;
        // covered goes to -160, -60, 40 and 140, and no start lies beyond it.
        std::sort(spans.begin(), spans.end());
        double covered = -1e9;
        for (const auto& span : spans) {
            // The starting value of covered keeps the first span from counting as a gap, and the
            // small tolerance absorbs rounding where two copies touch. Gaps beyond the right edge
            // at 100 do not matter.
            if (span.first > covered + 1e-6 && span.first <= 100 && covered < 100 && covered > -1e9)
                QFAIL(qPrintable(
                    QStringLiteral("gap at step %1 from %2 to %3").arg(step).arg(covered).arg(span.first)));
            covered = qMax(covered, span.second);
        }
        QVERIFY2(spans.first().first <= 0 && covered >= 100, qPrintable(QString::number(step)));
    }
}

void tst_SpriteComponents::parallaxWithoutPicture() {
    QObject* background = create(R"(ParallaxScrollingBackground { sourceImage: "missing.png"
        movementVelocity: Qt.point(-500, 0) })");
    QVERIFY(background);
    steps(30); // moves on, nothing to wrap: no copy jumps (and nothing loops for ever)
    // Without a picture the copies have no size, so a limiter derived from it must not make them
    // jump. The parent still moves: 30 steps at -500 pixels per second are about -250, and the
    // bound of -200 leaves some room.
    QCOMPARE(background->findChild<QQuickItem*>(QStringLiteral("parallaxItem"))->x(), 0.0);
    QVERIFY(background->findChild<QQuickItem*>(QStringLiteral("parallaxItem"))->parentItem()->x() < -200);
}

// Creates a GUI application, not just a core one, which Qt Quick items need even though nothing is
// drawn.
QTEST_MAIN(tst_SpriteComponents)
#include "tst_spritecomponents.moc"
