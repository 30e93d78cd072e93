// The render bridge drawn through the kit: each manager's pixels at known places, the per-frame
// coalescing of geometry, the click and double-click sequence, ignoreParentRotation, the opacity rule,
// batch ordering of sprites that share a sheet, bad input, node memory, and both renderers showing
// the same reference scene.
#include "tst_bridge.h"

#include "BridgeHarness.h"
#include "CCAnimatedSpriteManager.h"
#include "CCFlickableManager.h"
#include "CCTextManager.h"
#include "Cocos2DWrapper.h"
#include "ISchedulable.h"
#include "ItemEditor.h"
#include "LumoScheduler.h"
#include "NativeUtils.h"
#include "SimpleImage.h"
#include "SourcePath.h"
#include "System.h"
#include "TextFiles.h"

#include <QFontInfo>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickView>
#include <QThread>
#include <QtTest>

#include <cocos2d.h>

using namespace cocos2d;

namespace {

const int W = 200, H = 160;

QString dataDir() {
    const QString dir = QStringLiteral(LUMO_BINARY_DIR "/bridge-test-data");
    QDir().mkpath(dir);
    return dir;
}

// A 40 x 20 picture: left half red, right half blue (opaque).
QString twoColourPng() {
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 20, Qt::red);
    painter.fillRect(20, 0, 20, 20, Qt::blue);
    painter.end();
    const QString path = dataDir() + QStringLiteral("/two-colour.png");
    image.save(path);
    return path;
}

// A sheet of 4 frames of 10 x 10 in one row: red, green, blue, white.
QString sheetPng() {
    QImage image(40, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    for (int i = 0; i < 4; ++i)
        painter.fillRect(i * 10, 0, 10, 10, colours[i]);
    painter.end();
    const QString path = dataDir() + QStringLiteral("/sheet.png");
    image.save(path);
    return path;
}

bool near(QRgb pixel, QColor expected, int tolerance = 8) {
    return qAbs(qRed(pixel) - expected.red()) <= tolerance &&
           qAbs(qGreen(pixel) - expected.green()) <= tolerance &&
           qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describe(QRgb pixel) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

#define EXPECT_PIXEL(image, x, y, colour)                                                                    \
    QVERIFY2(                                                                                                \
        near((image).pixel(x, y), colour),                                                                   \
        qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(describe((image).pixel(x, y)))))

const char* kHeader = "import QtQuick 2.0\nimport Lumo 1.0\n";

QString doc(const char* body) {
    return QLatin1String(kHeader) + QLatin1String(body);
}

} // namespace

void tst_Bridge::managersDrawAtKnownPlaces() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    const QString png = twoColourPng();
    QVERIFY(h.load(doc(R"(
Item {
    width: 200; height: 160
    Rectangle { x: 10; y: 10; width: 40; height: 30; color: "#ff0000" }
    Item { x: 100; y: 10
        Rectangle { objectName: "inner"; x: 5; y: 5; width: 20; height: 20; color: "#00ff00" } }
    Image { objectName: "image"; x: 10; y: 60; source: "file://)" +
                       png.toUtf8() + R"(" }
    Text { x: 100; y: 60; text: "MMMM"; color: "white"; font.pixelSize: 20 }
    Flickable { x: 10; y: 100; width: 50; height: 40; clip: true; contentX: 20; contentY: 10
        contentWidth: 200; contentHeight: 200
        Rectangle { x: 0; y: 0; width: 200; height: 200; color: "#0000ff" } }
    MouseArea { objectName: "mouse"; anchors.fill: parent }
})")
                       .toUtf8()));
    h.frames(2);
    const QImage image = h.grab("managers");
    EXPECT_PIXEL(image, 12, 12, QColor(255, 0, 0));
    EXPECT_PIXEL(image, 48, 38, QColor(255, 0, 0));
    EXPECT_PIXEL(image, 52, 12, QColor(0, 0, 0));
    EXPECT_PIXEL(image, 107, 17, QColor(0, 255, 0)); // nested: 100 + 5, 10 + 5
    EXPECT_PIXEL(image, 104, 13, QColor(0, 0, 0));
    EXPECT_PIXEL(image, 15, 70, QColor(255, 0, 0)); // image left half
    EXPECT_PIXEL(image, 45, 70, QColor(0, 0, 255)); // right half
    EXPECT_PIXEL(image, 52, 70, QColor(0, 0, 0));
    auto* image_ = qobject_cast<SimpleImage*>(h.find("image"));
    QVERIFY(image_);
    QCOMPARE(image_->status(), SimpleImage::Ready);
    QCOMPARE(image_->width(), 40.0);
    // Text: some white pixels inside its box, none left of it.
    int white = 0;
    for (int y = 60; y < 85; ++y)
        for (int x = 100; x < 170; ++x)
            white += qRed(image.pixel(x, y)) > 128;
    QVERIFY2(white > 50, qPrintable(QString::number(white)));
    // Flickable: clipped to 10..60 x 100..140, content shifted.
    EXPECT_PIXEL(image, 12, 102, QColor(0, 0, 255));
    EXPECT_PIXEL(image, 58, 138, QColor(0, 0, 255));
    EXPECT_PIXEL(image, 62, 120, QColor(0, 0, 0));
    EXPECT_PIXEL(image, 30, 145, QColor(0, 0, 0));
    // A MouseArea gets no node.
    QVERIFY(!h.nodeOf(h.find("mouse")));
}

void tst_Bridge::geometryIsCoalescedPerFrame() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(doc(R"(
Item { Rectangle { objectName: "r"; width: 10; height: 10; color: "white" } })")));
    h.frames(2); // settle: the entries of the first frame are gone
    QQuickItem* r = h.find("r");
    CCNode* node = h.nodeOf(r);
    QVERIFY(node);
    const quint64 before = h.wrapper()->positionUpdatesApplied();
    r->setX(10);
    r->setY(20);
    r->setX(30);
    r->setY(40);
    QCOMPARE(node->getPosition().x, 0.f); // nothing before the tick
    h.frames(1);
    QCOMPARE(h.wrapper()->positionUpdatesApplied() - before, quint64(1));
    QCOMPARE(node->getPosition().x, 30.f);
    QCOMPARE(node->getPosition().y, -40.f);
    // A scale alone changes only the horizontal scale at the next tick.
    node->setScaleY(3);
    h.wrapper()->updateItemScaleX(r, 2);
    h.frames(1);
    QCOMPARE(node->getScaleX(), 2.f);
    QCOMPARE(node->getScaleY(), 3.f);
    // Mirroring again creates no second node; a new child gets one.
    QQmlComponent component(h.view()->engine());
    component.setData("import QtQuick 2.0\nRectangle { width: 5; height: 5 }", QUrl());
    auto* added = qobject_cast<QQuickItem*>(component.create());
    added->setParent(r);
    added->setParentItem(r);
    h.wrapper()->createCocosTreeFromQmlTree(h.root());
    QCOMPARE(h.nodeOf(r), node);
    QVERIFY(h.nodeOf(added));
    QCOMPARE(h.nodeOf(added)->getParent(), node);
}

void tst_Bridge::keysKeepTheirAutoRepeatFlag() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QQuickItem* root = h.load(doc(R"(
Item { width: 200; height: 160; focus: true
    property var seen: []
    Keys.onPressed: (event) => { seen.push(event.key + (event.isAutoRepeat ? " repeat" : " first")) } })"));
    QVERIFY(root);
    h.frames(1);
    root->forceActiveFocus();
    // As the kit window reports a held key: one press, then repeats.
    h.wrapper()->eglViewKeyPressed(Qt::Key_A, 0, false);
    h.wrapper()->eglViewKeyPressed(Qt::Key_A, 0, true);
    h.wrapper()->eglViewKeyReleased(Qt::Key_A, 0, false);
    QCOMPARE(root->property("seen").toStringList(),
             (QStringList{QString::number(Qt::Key_A) + " first", QString::number(Qt::Key_A) + " repeat"}));
}

namespace {
class CountingSchedulable : public ISchedulable {
public:
    void step(double) override { ++steps; }
    int steps = 0;
};
} // namespace

void tst_Bridge::frameTickWritesWindowSettingsAndHonoursThePause() {
    BridgeHarness h(W, H); // the kit window
    QVERIFY(h.ok());
    // A bridge of an application's own: with the system object and a game window published.
    QQuickView view;
    System system;
    system.setLogOutputEnabled(true); // keep the test's own message handling
    QObject gameWindow;
    view.rootContext()->setContextProperty(QStringLiteral("system"), &system);
    view.rootContext()->setContextProperty(QStringLiteral("rootGameWindow"), &gameWindow);
    Cocos2DWrapper wrapper(&view, nullptr);
    CountingSchedulable physics;
    wrapper.scheduler()->add(&physics, 1.0 / 60);
    CCEGLView& window = CCEGLView::sharedOpenGLView();
    auto settings = [&gameWindow](bool minimizeable, bool maximizeable, bool resizeable, bool fullscreen) {
        gameWindow.setProperty("minimizeable", minimizeable);
        gameWindow.setProperty("maximizeable", maximizeable);
        gameWindow.setProperty("resizeable", resizeable);
        gameWindow.setProperty("fullscreen", fullscreen);
        gameWindow.setProperty("framesPerSecond", -1.0);
    };

    // Every frame copies the window settings and the frame rate, then runs the scheduler.
    settings(false, true, false, false);
    wrapper.frameTick(0.05);
    QCOMPARE(physics.steps, 3);
    QVERIFY(!window.isMinimizeable() && window.isMaximizeable() && !window.isResizeable());
    QVERIFY(!window.isFullScreen());
    QCOMPARE(gameWindow.property("framesPerSecond").toDouble(),
             double(CCDirector::sharedDirector()->getFrameRate()));
    settings(true, false, true, false);
    wrapper.frameTick(0.05);
    QVERIFY(window.isMinimizeable() && !window.isMaximizeable() && window.isResizeable());
    QVERIFY(gameWindow.property("framesPerSecond").toDouble() >= 0);
    settings(true, false, true, true);
    wrapper.frameTick(0.05);
    QVERIFY(window.isFullScreen());

    // The game's pause stops the scheduler pass and nothing else.
    settings(true, false, true, false);
    const int before = physics.steps;
    system.pauseGameForObject(nullptr);
    wrapper.frameTick(0.05);
    QCOMPARE(physics.steps, before);
    QVERIFY(!window.isFullScreen());
    QVERIFY(gameWindow.property("framesPerSecond").toDouble() >= 0);
    system.resumeGameForObject(nullptr);
    wrapper.frameTick(0.05);
    QCOMPARE(physics.steps, before + 3);
    wrapper.scheduler()->remove(&physics);
}

void tst_Bridge::clickAndDoubleClick() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    qint64 clock = 1000000;
    h.wrapper()->setClock([&clock] { return clock; });
    QQuickItem* root = h.load(doc(R"(
Item { width: 200; height: 160
    property int presses: 0; property int releases: 0; property int clicks: 0; property int doubles: 0
    Rectangle { width: 200; height: 160; color: "black" }
    MouseArea { anchors.fill: parent
        onPressed: presses++; onReleased: releases++; onClicked: clicks++; onDoubleClicked: doubles++ } })"));
    QVERIFY(root);
    h.frames(1);
    auto click = [&](qint64 atMs) {
        clock = atMs;
        h.press(QPointF(50, 50));
        clock = atMs + 50;
        h.release(QPointF(50, 50));
    };
    click(1000000);
    QCOMPARE(root->property("presses").toInt(), 1);
    QCOMPARE(root->property("releases").toInt(), 1);
    QCOMPARE(root->property("clicks").toInt(), 1);
    QCOMPARE(root->property("doubles").toInt(), 0);
    click(1000000 + 150); // within the interval: double-click
    QCOMPARE(root->property("presses").toInt(), 2);
    QCOMPARE(root->property("doubles").toInt(), 1);
    QCOMPARE(root->property("clicks").toInt(), 1);
    click(1000000 + 300); // third click: a plain press again
    QCOMPARE(root->property("presses").toInt(), 3);
    QCOMPARE(root->property("doubles").toInt(), 1);
    QCOMPARE(root->property("clicks").toInt(), 2);
    click(1000000 + 5000); // long after: a click
    QCOMPARE(root->property("clicks").toInt(), 3);
    QCOMPARE(root->property("releases").toInt(), 4);
}

void tst_Bridge::touchAreasGetTouchesOnce() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QQuickItem* root = h.load(doc(R"(
Item { width: 200; height: 160
    property int touches: 0; property int releasedTouches: 0; property int presses: 0
    Rectangle { width: 200; height: 160; color: "black" }
    MouseArea { x: 100; width: 100; height: 160; onPressed: presses++ }
    MultiPointTouchArea { width: 100; height: 160
        onPressed: (points) => touches += points.length; onReleased: (points) => releasedTouches += points.length } })"));
    QVERIFY(root);
    h.frames(1);
    h.press(QPointF(50, 50));
    h.release(QPointF(50, 50));
    QCOMPARE(root->property("touches").toInt(), 1);
    QCOMPARE(root->property("releasedTouches").toInt(), 1);
    QCOMPARE(root->property("presses").toInt(), 0);
    h.press(QPointF(150, 50));
    h.release(QPointF(150, 50));
    QCOMPARE(root->property("presses").toInt(), 1);
    QCOMPARE(root->property("touches").toInt(), 1);
}

void tst_Bridge::transformChangesReachTheNode_data() {
    QTest::addColumn<QString>("type");
    QTest::newRow("Rectangle") << "Rectangle";
    QTest::newRow("observer item (entities and the engine's own items)") << "VisualItemPropertyObserver";
}

void tst_Bridge::transformChangesReachTheNode() {
    QFETCH(QString, type);
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(doc(R"(
Item { )" + type.toUtf8() +
                       R"( { objectName: "r"; x: 10; y: 10; width: 10; height: 10
    Rectangle { width: 10; height: 10; color: "white" }
    transform: [ Scale { objectName: "s"; xScale: 1; yScale: 1 }, Rotation { objectName: "t"; angle: 0 } ] } })")));
    h.frames(1);
    QQuickItem* r = h.find("r");
    CCNode* node = h.nodeOf(r);
    QVERIFY(node);
    QQmlListReference transforms(r, "transform");
    QCOMPARE(transforms.count(), 2);
    transforms.at(0)->setProperty("xScale", 3.0);
    transforms.at(0)->setProperty("yScale", 2.0);
    transforms.at(1)->setProperty("angle", 90.0);
    h.frames(1);
    QCOMPARE(node->getScaleX(), 3.f);
    QCOMPARE(node->getScaleY(), 2.f);
    QCOMPARE(node->getRotation(), 90.f);
    // The item's own rotation turns the node beside its transforms.
    r->setRotation(15);
    h.frames(1);
    QCOMPARE(node->getRotation(), 105.f);
    // The transforms and the rotation move the item's top-left corner as well: the node follows it.
    const QPointF corner = r->mapToItem(r->parentItem(), QPointF());
    QCOMPARE(node->getPosition().x, float(corner.x()));
    QCOMPARE(node->getPosition().y, float(-corner.y()));
}

void tst_Bridge::textFindsFontLoaderFamily() {
    Q_INIT_RESOURCE(lumo_qml); // the engine's fonts are in its resources
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(doc(R"(
Item {
    FontLoader { id: loader; source: "qrc:/qml/Lumo/fonts/pts-regular.ttf"}
    Text { objectName: "t"; text: "Hen"; font.family: loader.name; font.pixelSize: 20; color: "white" } })")));
    h.frames(1);
    QQuickItem* text = h.find("t");
    const QString family = text->property("font").value<QFont>().family();
    QCOMPARE(family, QStringLiteral("PT Sans"));
    CCNode* node = h.nodeOf(text);
    QVERIFY(node);
    auto* label = dynamic_cast<CCLabelTTF*>(node->getChildByTag(0));
    QVERIFY(label);
    QCOMPARE(QString::fromUtf8(label->getFontName()), family);
    // The kit renders with the family the font loader registered, not a substitute.
    QCOMPARE(QFontInfo(CCLabelTTF::fontFor(label->getFontName(), 20)).family(), family);
}

void tst_Bridge::ignoreParentRotation() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(doc(R"(
Item { width: 200; height: 160
    Rectangle { objectName: "turning"; x: 100; y: 80; width: 1; height: 1; rotation: 45; color: "black"
        VisualItemPropertyObserver { objectName: "upright"; ignoreParentRotation: true
            Rectangle { x: -20; y: -5; width: 40; height: 10; color: "#ffffff" } } } })")));
    h.frames(1);
    CCNode* upright = h.nodeOf(h.find("upright"));
    QVERIFY(upright);
    QCOMPARE(upright->getRotationInversionNode(), h.nodeOf(h.find("turning")));
    const QImage image = h.grab("ignore-rotation");
    // A horizontal bar: its ends are white, the places a 45 degree bar would cover are not.
    EXPECT_PIXEL(image, 82, 80, QColor(255, 255, 255));
    EXPECT_PIXEL(image, 118, 80, QColor(255, 255, 255));
    EXPECT_PIXEL(image, 112, 92, QColor(0, 0, 0));
    // Switching it off turns the bar with its parent.
    h.find("upright")->setProperty("ignoreParentRotation", false);
    QVERIFY(!upright->getRotationInversionNode());
}

void tst_Bridge::opacityRule_data() {
    QTest::addColumn<double>("parentOpacity");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("drawnOpacity");
    QTest::newRow("hidden at 0.005") << 1.0 << 0.005 << false << 1;
    QTest::newRow("hidden at 0.01") << 1.0 << 0.01 << false << 2;
    QTest::newRow("half") << 1.0 << 0.5 << true << 127;
    QTest::newRow("parent chain") << 0.5 << 0.5 << true << 63;
    QTest::newRow("parent nearly transparent") << 0.05 << 0.1 << false << 1;
}

void tst_Bridge::opacityRule() {
    QFETCH(double, parentOpacity);
    QFETCH(double, opacity);
    QFETCH(bool, shown);
    QFETCH(int, drawnOpacity);
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(doc(R"(
Item { Item { objectName: "parent"
    Rectangle { objectName: "r"; width: 50; height: 50; color: "white" } } })")));
    h.frames(1);
    QQuickItem* r = h.find("r");
    CCNode* node = h.nodeOf(r);
    QVERIFY(node && node->getIsVisible());
    // Changed in a second step, so that the ancestor chain is what brings the value.
    r->setOpacity(opacity);
    h.find("parent")->setOpacity(parentOpacity);
    h.frames(1);
    QCOMPARE(node->getIsVisible(), shown);
    auto* layer = static_cast<CCLayerColor*>(node->getChildByTag(0));
    QCOMPARE(int(layer->getOpacity()), drawnOpacity);
    // Back to opaque shows the node again.
    r->setOpacity(1);
    h.find("parent")->setOpacity(1);
    QVERIFY(node->getIsVisible());
    QCOMPARE(int(layer->getOpacity()), 255);
}

void tst_Bridge::zVertexZAndImmediateUpdates() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(doc(R"(
Item { width: 200; height: 160
    Rectangle { objectName: "red"; x: 10; y: 10; width: 30; height: 30; color: "#ff0000" }
    Rectangle { objectName: "green"; x: 20; y: 20; width: 30; height: 30; color: "#00ff00" }
    Rectangle { objectName: "deep"; x: 60; y: 100; width: 10; height: 10; property real vertexZ: 5 }
    Item { objectName: "hidden"; x: 100; y: 10; visible: false
        Rectangle { width: 20; height: 20; color: "#0000ff" } } })")));
    h.frames(1);
    EXPECT_PIXEL(h.grab("z-before"), 30, 30, QColor(0, 255, 0)); // declared later: on top
    QCOMPARE(h.nodeOf(h.find("deep"))->getVertexZ(), 5.0f);
    QCOMPARE(h.nodeOf(h.find("red"))->getVertexZ(), 0.0f);
    // A z change at run time reorders the nodes.
    h.find("red")->setZ(1);
    h.frames(1);
    EXPECT_PIXEL(h.grab("z-after"), 30, 30, QColor(255, 0, 0));
    // Shown again, an item's node is where the item is at once, without waiting for the frame.
    QQuickItem* hidden = h.find("hidden");
    CCNode* node = h.nodeOf(hidden);
    hidden->setPosition(QPointF(140, 60));
    hidden->setRotation(30);
    hidden->setVisible(true);
    QCOMPARE(node->getPosition().x, 140.0f);
    QCOMPARE(node->getPosition().y, -60.0f);
    QCOMPARE(node->getRotation(), 30.0f);
}

void tst_Bridge::batchOrderFollowsZ() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    const QString sheet = sheetPng();
    // s1 shows the red frame of the sheet, s2 the green one.
    auto sprite = [&sheet](const char* id) {
        return QByteArray("SpriteItem { id: ") + id + "; objectName: \"" + id +
               "\"; property url source: \"file://" + sheet.toUtf8() +
               "\"; property real frameWidth: 10; property real frameHeight: 10; property int frameCount: 1;"
               " property real frameX: " +
               (QByteArray(id) == "s2" ? "10" : "0") +
               "; property bool running: true; property bool qmlAnimationTimerEnabled: true }";
    };
    QVERIFY(h.load(doc(QByteArray(R"(
Item { width: 200; height: 160
    SpriteImageItem { objectName: "first"; x: 10; y: 10; width: 10; height: 10
        property variant currentAnimation: s1
        )") + sprite("s1") +
                       R"( }
    SpriteImageItem { objectName: "second"; x: 15; y: 15; width: 10; height: 10
        property variant currentAnimation: s2
        )" + sprite("s2") +
                       R"( } })")));
    h.frames(1);
    auto* manager = static_cast<CCAnimatedSpriteManager*>(h.wrapper()->managers()[1]);
    QCOMPARE(int(manager->batchNodes().size()), 1);
    CCSpriteBatchNode* batch = manager->batchNodes().front();
    CCSprite* first = manager->spriteForItem(h.find("s1"));
    CCSprite* second = manager->spriteForItem(h.find("s2"));
    QVERIFY(first && second);
    QCOMPARE(batch->indexOfSprite(first), 0);
    QCOMPARE(batch->indexOfSprite(second), 1);
    QImage image = h.grab("batch-before");
    EXPECT_PIXEL(image, 12, 12, QColor(255, 0, 0));
    EXPECT_PIXEL(image, 17, 17, QColor(0, 255, 0)); // overlap: the second sprite on top
    // A z change at run time reorders the batch and the drawing.
    h.find("first")->setZ(5);
    QCOMPARE(batch->indexOfSprite(first), 1);
    QCOMPARE(batch->indexOfSprite(second), 0);
    h.frames(1);
    EXPECT_PIXEL(h.grab("batch-after"), 17, 17, QColor(255, 0, 0));
    h.find("first")->setZ(-1);
    QCOMPARE(batch->indexOfSprite(first), 0);
    // Destroying a sequence takes its sprite out of the batch; purging the caches from QML then
    // drops the empty batch.
    delete h.find("first");
    delete h.find("second");
    QCOMPARE(int(batch->getDescendants().size()), 0);
    NativeUtils utils(nullptr, nullptr);
    utils.setCocosWrapper(h.wrapper());
    QVERIFY(QMetaObject::invokeMethod(&utils, "clearCocosTextureCache"));
    QCOMPARE(int(manager->batchNodes().size()), 0);
    h.frames(1);
}

void tst_Bridge::animatedSpriteRunsFrames() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    const QString sheet = sheetPng();
    QQuickItem* root = h.load(doc(QByteArray(R"(
Item { width: 200; height: 160
    property int finished: 0
    SpriteImageItem { x: 20; y: 20; width: 10; height: 10
        property variant currentAnimation: s
        SpriteItem { id: s; property url source: "file://)") +
                                  sheet.toUtf8() + R"("
            property real frameWidth: 10; property real frameHeight: 10; property int frameCount: 4
            property int frameDuration: 100; property bool loop: false; property int repeatCount: 2
            property bool restoreOriginalFrame: false
            property bool running: true; property bool qmlAnimationTimerEnabled: true
            function animationFinishedFromCocos() { parent.parent.finished++ } } } })"));
    QVERIFY(root);
    h.frames(1, 0);
    EXPECT_PIXEL(h.grab(), 25, 25, QColor(255, 0, 0));
    h.frames(1, 0.15); // frame 1 (green)
    EXPECT_PIXEL(h.grab("sprite-frame1"), 25, 25, QColor(0, 255, 0));
    h.frames(10, 0.1); // two runs of 0.4 s are over
    QCOMPARE(root->property("finished").toInt(), 1);
    EXPECT_PIXEL(h.grab(), 25, 25, QColor(255, 255, 255)); // last frame stays
    h.frames(10, 0.1);
    QCOMPARE(root->property("finished").toInt(), 1);
    QCOMPARE(root->findChild<QObject*>()->property("qmlAnimationTimerEnabled").toBool(), false);
}

void tst_Bridge::badInputIsSkipped() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    const QString notAnImage = dataDir() + QStringLiteral("/not-an-image.png");
    QVERIFY(writeFile(notAnImage, "this is no picture"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load image .*missing.png"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load image .*not-an-image.png"));
    QQuickItem* root = h.load(doc((R"(
Item { width: 200; height: 160
    Image { objectName: "missing"; width: 20; height: 20; source: "file://)" +
                                   dataDir() + R"(/missing.png" }
    Image { objectName: "broken"; width: 20; height: 20; source: "file://)" +
                                   notAnImage + R"(" }
    Text { text: "x"; font.family: "No Such Family At All"; color: "white" }
    Item { objectName: "plain"; MouseArea { } }
    Item { objectName: "holder"; Rectangle { width: 5; height: 5 } } })")
                                      .toUtf8()));
    QVERIFY(root);
    h.frames(1);
    QVERIFY(h.nodeOf(h.find("missing")));
    QCOMPARE(h.nodeOf(h.find("missing"))->getChildByTag(0), static_cast<CCNode*>(nullptr));
    QCOMPARE(qobject_cast<SimpleImage*>(h.find("missing"))->status(), SimpleImage::Null);
    QVERIFY(!h.nodeOf(h.find("plain")));
    QVERIFY(h.nodeOf(h.find("holder")));
    QVERIFY(!h.nodeOf(h.find("holder"))->getIsDrawableNode());
    // Created and destroyed in the same frame, and a subtree destroyed while its moves are pending.
    const int registered = h.wrapper()->registeredNodeCount();
    QQmlComponent component(h.view()->engine());
    component.setData("import QtQuick 2.0\nItem { Rectangle { width: 5; height: 5 } }", QUrl());
    for (int i = 0; i < 3; ++i) {
        auto* item = qobject_cast<QQuickItem*>(component.create());
        item->setParent(h.find("holder"));
        item->setParentItem(h.find("holder"));
        h.wrapper()->createCocosTreeFromQmlTree(item);
        item->setX(10);
        item->childItems().front()->setY(10);
        if (i == 0)
            delete item;
        else
            item->deleteLater();
    }
    h.frames(2);
    QCOMPARE(h.wrapper()->registeredNodeCount(), registered);
    QCOMPARE(h.wrapper()->pendingCount(), 0);
}

void tst_Bridge::nodesAreReleasedWithTheirItems() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(doc(R"(
Item { Item { objectName: "group"
    Rectangle { objectName: "r"; width: 5; height: 5 }
    Flickable { width: 10; height: 10; Rectangle { width: 5; height: 5 } } } })")));
    h.frames(1);
    CCNode* rectangleNode = h.nodeOf(h.find("r"));
    rectangleNode->retain(); // watch it
    const unsigned heldByTree = rectangleNode->retainCount();
    const int registered = h.wrapper()->registeredNodeCount();
    delete h.find("group"); // the parent goes first, its children after it
    // group, r, the flickable, its content item and the rectangle inside it.
    QCOMPARE(h.wrapper()->registeredNodeCount(), registered - 5);
    QCOMPARE(rectangleNode->retainCount(), heldByTree - 2); // neither the tree nor the manager holds it
    QCOMPARE(rectangleNode->getParent(), static_cast<CCNode*>(nullptr));
    rectangleNode->release();
    for (AbstractCCNodeManager* manager : h.wrapper()->managers())
        QCOMPARE(manager->nodeCount(), manager == h.wrapper()->managers().back() ? 1 : 0); // the root item
    h.frames(1);
}

void tst_Bridge::imageKeepsMirrorAcrossSourceChange() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    const QString png = twoColourPng();
    const QString other = dataDir() + QStringLiteral("/two-colour-copy.png");
    QFile::remove(other);
    QVERIFY(QFile::copy(png, other));
    QVERIFY(h.load(doc((R"(
Item { width: 200; height: 160
    Image { objectName: "image"; mirror: true; source: "file://)" +
                        png + R"(" } })")
                           .toUtf8())));
    h.frames(1);
    EXPECT_PIXEL(h.grab(), 5, 10, QColor(0, 0, 255));
    h.find("image")->setProperty("source", QUrl::fromLocalFile(other));
    h.frames(1);
    EXPECT_PIXEL(h.grab("mirror-kept"), 5, 10, QColor(0, 0, 255));
    EXPECT_PIXEL(h.grab(), 35, 10, QColor(255, 0, 0));
}

void tst_Bridge::hiddenPicturesLoadWhenFirstShown_data() {
    // The document (%1: the picture's URL) has an Image 'image' at (10, 10) in the window.
    QTest::addColumn<QString>("document");
    QTest::addColumn<QByteArray>("hidden"); // the item that hides the image, then shows it
    // False: the document hides it and names the picture; true: both happen after the first frame.
    QTest::addColumn<bool>("setWhileHidden");
    const QString lumo = QLatin1String(kHeader);
    const QString quick = QStringLiteral("import QtQuick 2.0\n");
    const QString hiddenHolder =
        QStringLiteral("Item { width: 200; height: 160\n"
                       "  Item { objectName: 'holder'; x: 10; y: 10; visible: false\n"
                       "    Item { Image { objectName: 'image'; source: '%1' } } } }");
    QTest::newRow("engine image in a hidden screen") << lumo + hiddenHolder << QByteArray("holder") << false;
    QTest::newRow("Qt Quick image in a hidden screen")
        << quick + hiddenHolder << QByteArray("holder") << false;
    QTest::newRow("engine image hidden itself")
        << lumo +
               QStringLiteral("Item { width: 200; height: 160\n"
                              "  Image { objectName: 'image'; x: 10; y: 10; visible: false; source: '%1' } }")
        << QByteArray("image") << false;
    const QString shownHolder = QStringLiteral("Item { width: 200; height: 160\n"
                                               "  Item { objectName: 'holder'; x: 10; y: 10\n"
                                               "    Image { objectName: 'image' } } }");
    QTest::newRow("engine image given a picture while hidden")
        << lumo + shownHolder << QByteArray("holder") << true;
    QTest::newRow("Qt Quick image given a picture while hidden")
        << quick + shownHolder << QByteArray("holder") << true;
}

void tst_Bridge::hiddenPicturesLoadWhenFirstShown() {
    QFETCH(QString, document);
    QFETCH(QByteArray, hidden);
    QFETCH(bool, setWhileHidden);
    // A picture of its own for each row: the kit's texture cache outlives the harness.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    const QString path =
        dataDir() + QStringLiteral("/hidden-%1.png").arg(QTest::currentDataTag()).replace(' ', '-');
    QVERIFY(picture.save(path));
    const QUrl url = QUrl::fromLocalFile(path);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    cache->removeTextureForKey(path.toUtf8().constData());

    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(document.arg(setWhileHidden ? QString() : url.toString())));
    h.frames(1);
    QQuickItem* hider = h.find(hidden.constData());
    QQuickItem* image = h.find("image");
    QVERIFY(hider && image);
    if (setWhileHidden) {
        hider->setVisible(false);
        image->setProperty("source", url);
    }
    h.frames(1);
    // Hidden: no texture yet, but the image is ready and knows its picture's size, as under Qt Quick.
    QVERIFY(!image->isVisible());
    QVERIFY(!cache->textureForKey(path.toUtf8().constData()));
    QCOMPARE(image->property("status").toInt(), 1); // Image.Ready in both image types
    QCOMPARE(image->property("sourceSize").toSize(), QSize(30, 20));
    QCOMPARE(image->implicitWidth(), 30.0);
    QCOMPARE(image->implicitHeight(), 20.0);

    // Shown: loaded and drawn.
    hider->setVisible(true);
    h.frames(1);
    QVERIFY(cache->textureForKey(path.toUtf8().constData()));
    const QImage drawn = h.grab();
    EXPECT_PIXEL(drawn, 15, 15, QColor(0, 200, 0));
    EXPECT_PIXEL(drawn, 38, 28, QColor(0, 200, 0));
    EXPECT_PIXEL(drawn, 42, 15, QColor(0, 0, 0));
}

void tst_Bridge::hiddenPicturesLoadInTheBackground_data() {
    // Two hidden images, 'first' (queued first) and 'second'; after the first frame one picture per
    // frame is decoded and the frame after uploads it. action is done to 'first' after afterFrames
    // frames: "destroy", "resource" (another picture, 'third'), or "show" (its picture is then there
    // at the next frame, and drawn).
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("afterFrames");
    QTest::addColumn<bool>("firstLoaded"); // the first picture is in the cache at the end
    QTest::addColumn<bool>("thirdLoaded");
    QTest::newRow("loaded without being shown") << QByteArray() << 0 << true << false;
    QTest::newRow("destroyed while queued") << QByteArray("destroy") << 1 << false << false;
    QTest::newRow("destroyed while decoded") << QByteArray("destroy") << 2 << false << false;
    QTest::newRow("given another picture while queued") << QByteArray("resource") << 1 << false << true;
    QTest::newRow("given another picture while decoded") << QByteArray("resource") << 2 << false << true;
    QTest::newRow("shown while queued") << QByteArray("show") << 1 << true << false;
    QTest::newRow("shown while decoded") << QByteArray("show") << 2 << true << false;
}

void tst_Bridge::hiddenPicturesLoadInTheBackground() {
    QFETCH(QByteArray, action);
    QFETCH(int, afterFrames);
    QFETCH(bool, firstLoaded);
    QFETCH(bool, thirdLoaded);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    const QColor colours[] = {QColor(0, 200, 0), QColor(0, 0, 200), QColor(200, 0, 200)};
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(colours[i]);
        paths << dataDir() + QStringLiteral("/background-%1-%2.png")
                                 .arg(QTest::currentDataTag())
                                 .arg(i)
                                 .replace(' ', '-');
        QVERIFY(picture.save(paths.last()));
        cache->removeTextureForKey(paths.last().toUtf8().constData());
    }
    const auto loaded = [&](int i) { return cache->textureForKey(paths[i].toUtf8().constData()) != nullptr; };

    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    const unsigned texturesBefore = cache->textureCount();
    QVERIFY(h.load(
        QLatin1String(kHeader) +
        QStringLiteral("Item { width: 200; height: 160\n"
                       "  Image { objectName: 'first'; x: 10; y: 10; visible: false; source: '%1' }\n"
                       "  Image { objectName: 'second'; x: 40; y: 10; visible: false; source: '%2' } }")
            .arg(QUrl::fromLocalFile(paths[0]).toString(), QUrl::fromLocalFile(paths[1]).toString())));
    QQuickItem* first = h.find("first");
    QQuickItem* second = h.find("second");
    QVERIFY(first && second);
    h.frames(afterFrames);
    if (action == "destroy") {
        delete first;
    } else if (action == "resource") {
        first->setProperty("source", QUrl::fromLocalFile(paths[2]));
    } else if (action == "show") {
        first->setVisible(true);
        h.frames(1);
        QVERIFY(loaded(0));
        EXPECT_PIXEL(h.grab(), 15, 15, colours[0]);
    }
    h.frames(5);
    // Every picture still wanted is loaded without its image being shown, one texture per file.
    QVERIFY(!second->isVisible());
    QVERIFY(loaded(1));
    QCOMPARE(loaded(0), firstLoaded);
    QCOMPARE(loaded(2), thirdLoaded);
    QCOMPARE(cache->textureCount() - texturesBefore, 1u + unsigned(firstLoaded) + unsigned(thirdLoaded));
    second->setVisible(true);
    h.frames(1);
    EXPECT_PIXEL(h.grab(), 45, 15, colours[1]);
}

void tst_Bridge::sourcePaths_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("path");
    QTest::newRow("absolute local file") << "file:///home/u/a.png"
                                         << "/home/u/a.png";
    QTest::newRow("resource") << "qrc:/qml/img/a.png"
                              << "qml/img/a.png";
    QTest::newRow("resource, three slashes") << "qrc:///qml/img/a.png"
                                             << "qml/img/a.png";
    QTest::newRow("resource path") << ":/qml/a.png"
                                   << "qml/a.png";
    QTest::newRow("relative") << "img/a.png"
                              << "img/a.png";
    QTest::newRow("escaped") << "file:///tmp/a%20b.png"
                             << "/tmp/a b.png";
}

void tst_Bridge::sourcePaths() {
    QFETCH(QString, url);
    QFETCH(QString, path);
    QCOMPARE(SourcePath::fromText(url), path);
    if (QUrl(url).isValid())
        QCOMPARE(SourcePath::fromUrl(QUrl(url)), path);
}

void tst_Bridge::clipUnderScaledParentClearsItsStencil() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(doc(R"(
Item { width: 200; height: 160
    Flickable { x: 150; y: 110; width: 40; height: 40; clip: true
        Rectangle { width: 10; height: 10; color: "#0000ff" } }
    Item { scale: 0.5; transformOrigin: Item.TopLeft
        Flickable { x: 0; y: 0; width: 40; height: 40; clip: true
            Rectangle { width: 400; height: 400; color: "#00ff00" } } } })")));
    h.frames(2);
    const QImage image = h.grab("clip-scaled");
    EXPECT_PIXEL(image, 5, 5, QColor(0, 255, 0)); // inside the small flickable's region (0..20)
    EXPECT_PIXEL(image, 25, 5, QColor(0, 0, 0));  // outside it
    EXPECT_PIXEL(image, 152, 112, QColor(0, 0, 255));
    EXPECT_PIXEL(image, 180, 140, QColor(0, 0, 0)); // the other clip's bits do not let green through
}

void tst_Bridge::renderersShowTheSameScene() {
    const QString png = twoColourPng();
    const QString qml = doc((R"(
Rectangle { width: 200; height: 160; color: "black"
    Rectangle { x: 10; y: 10; width: 60; height: 30; color: "#c03030" }
    Rectangle { x: 120; y: 20; width: 40; height: 40; color: "#30c030"; rotation: 30
        Rectangle { x: 10; y: 10; width: 10; height: 10; color: "#ffffff" } }
    Item { x: 20; y: 60; scale: 1.5; transformOrigin: Item.TopLeft
        Rectangle { width: 20; height: 20; color: "#3030c0"; transform: Rotation { angle: 20 } } }
    Image { x: 80; y: 70; width: 40; height: 20; source: "file://)" +
                             png + R"("
        transform: Scale { xScale: 1.5; yScale: 1 } }
    Text { x: 10; y: 120; text: "Lumo"; color: "white"; font.pixelSize: 18 }
    Flickable { x: 140; y: 90; width: 50; height: 50; clip: true; contentX: 10; contentY: 10
        contentWidth: 100; contentHeight: 100
        Rectangle { width: 40; height: 40; color: "#c0c030" } }
    Item { x: 100; y: 120; scale: 2; transformOrigin: Item.TopLeft
        Rectangle { width: 10; height: 10; color: "#30c0c0"; rotation: 45 } } })")
                                .toUtf8());
    QImage qmlImage = BridgeHarness::grabQmlRenderer(qml, W, H, "equal-qml");
    QVERIFY(!qmlImage.isNull());
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(qml));
    h.frames(2);
    const QImage cocosImage = h.grab("equal-cocos");
    QCOMPARE(cocosImage.size(), qmlImage.size());
    // Anti-aliased edges and glyphs may differ a little; shapes and places may not. A thin seam of
    // differing pixels is an edge; a 3 x 3 patch of them is something drawn in one picture only
    // (even a 4 x 4 item missing in one of them shows as such a patch).
    QVector<bool> differs(W * H, false);
    int off = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const QRgb a = cocosImage.pixel(x, y), b = qmlImage.pixel(x, y);
            differs[y * W + x] = qAbs(qRed(a) - qRed(b)) > 48 || qAbs(qGreen(a) - qGreen(b)) > 48 ||
                                 qAbs(qBlue(a) - qBlue(b)) > 48;
            off += differs[y * W + x] ? 1 : 0;
        }
    QStringList patches;
    for (int y = 1; y + 1 < H; ++y)
        for (int x = 1; x + 1 < W; ++x) {
            bool patch = true;
            for (int dy = -1; dy <= 1 && patch; ++dy)
                for (int dx = -1; dx <= 1 && patch; ++dx)
                    patch = differs[(y + dy) * W + x + dx];
            if (patch && patches.size() < 5)
                patches << QStringLiteral("(%1, %2)").arg(x).arg(y);
        }
    QVERIFY2(patches.isEmpty(),
             qPrintable(QStringLiteral("the pictures differ around ") + patches.join(", ")));
    QVERIFY2(off < W * H / 100, qPrintable(QStringLiteral("%1 pixels differ").arg(off)));
}

void tst_Bridge::followedTreeLeavesNothingBehind() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QQuickItem* root = h.load(doc(R"(
Item { width: 200; height: 160
    property alias views: list.model
    Component { id: red; Rectangle { width: 10; height: 10; color: "red" } }
    Component { id: blue; Rectangle { width: 10; height: 10; color: "blue" } }
    Loader { objectName: "loader"; sourceComponent: red }
    ListView { id: list; objectName: "list"; y: 20; width: 50; height: 100; model: 5
        delegate: Rectangle { width: 50; height: 10; color: "green" } }
    Item { objectName: "holder" } })"));
    QVERIFY(root);
    h.frames(1);
    const int registered = h.wrapper()->registeredNodeCount();
    const int followed = h.wrapper()->followedItemCount();
    auto* loader = h.find("loader");
    QQmlComponent* components[2] = {nullptr, nullptr};
    const QList<QObject*> objects = root->findChildren<QObject*>();
    for (QObject* o : objects) {
        if (auto* c = qobject_cast<QQmlComponent*>(o))
            components[components[0] ? 1 : 0] = c;
    }
    QVERIFY(components[1]);
    // A Loader switched many times in one frame, delegates made and dropped before the tick, an
    // object made under an item that had nothing to draw and destroyed again.
    for (int i = 0; i < 10; ++i)
        loader->setProperty("sourceComponent", QVariant::fromValue(components[i % 2]));
    root->setProperty("views", 8);
    root->setProperty("views", 0);
    auto* made = qobject_cast<QQuickItem*>(components[0]->create());
    made->setParentItem(h.find("holder"));
    h.frames(1);
    QVERIFY(h.nodeOf(made));
    QVERIFY(h.nodeOf(h.find("holder"))); // it has something to draw now
    delete made;
    root->setProperty("views", 5);
    for (int i = 0; i < 10; ++i)
        loader->setProperty("sourceComponent", QVariant::fromValue(components[i % 2]));
    h.frames(2);
    // The holder keeps its node; every other node and followed item came back to the first count.
    QCOMPARE(h.wrapper()->registeredNodeCount(), registered + 1);
    QCOMPARE(h.wrapper()->followedItemCount(), followed);
    QCOMPARE(h.wrapper()->pendingCount(), 0);
}

// A view's delegates in its cache buffer are hidden, and shown when the view scrolls them into sight;
// the bridge looks at a view's delegates only in the frames after it laid them out anew.
void tst_Bridge::viewsCullOnlyWhenTheyLayOut() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(doc(R"(Item { width: 100; height: 100
    ListView { objectName: "list"; width: 50; height: 30; cacheBuffer: 30; model: 20
        delegate: Rectangle { width: 50; height: 10; color: "green" } } })")));
    CCFlickableManager* manager = nullptr;
    for (AbstractCCNodeManager* m : h.wrapper()->managers()) {
        if (auto* flickables = qobject_cast<CCFlickableManager*>(m))
            manager = flickables;
    }
    QVERIFY(manager);
    QQuickItem* list = h.find("list");
    auto* content = list->property("contentItem").value<QQuickItem*>();
    auto delegateAt = [content](double y) -> QQuickItem* {
        for (QQuickItem* child : content->childItems()) {
            if (child->y() == y)
                return child;
        }
        return nullptr;
    };
    // The view makes its cache-buffer delegates asynchronously, in time slices that Qt's incubation
    // controller runs from a timer on the wall clock: on a loaded machine the last of them can arrive
    // frames later, and its layout is rightly looked at. Counting starts once none is left to make
    // (waiting for at most about 5 s).
    QQmlIncubationController* incubation = h.view()->engine()->incubationController();
    auto settle = [&h, incubation]() {
        for (int i = 0; i < 5000 && incubation && incubation->incubatingObjectCount() > 0; ++i) {
            h.frames(1);
            QThread::msleep(1); // the controller's slices come from its timer
        }
        h.frames(2); // the view lays out what arrived, then is looked at
        return !incubation || incubation->incubatingObjectCount() == 0;
    };
    h.frames(3);
    QQuickItem* first = delegateAt(0);
    QVERIFY(first);
    QVERIFY(h.nodeOf(first)->getIsVisible());
    // Scrolled down: the first delegates stay in the cache buffer, culled.
    list->setProperty("contentY", 30);
    h.frames(2); // looked at in the frame of the change and the next one
    QVERIFY(h.nodeOf(delegateAt(30))->getIsVisible());
    QVERIFY(!h.nodeOf(first)->getIsVisible());
    QVERIFY(settle());
    const quint64 passes = manager->cullingPasses();
    h.frames(5);
    QCOMPARE(manager->cullingPasses(), passes); // nothing moved: nothing looked at

    // A culled delegate that its manager shows again (visible toggled) is hidden again.
    first->setVisible(false);
    first->setVisible(true);
    h.frames(1);
    QVERIFY(!h.nodeOf(first)->getIsVisible());

    list->setProperty("contentY", 0);
    h.frames(2);
    QVERIFY(manager->cullingPasses() > passes);
    QVERIFY(h.nodeOf(first)->getIsVisible());
    QVERIFY(settle());
    const quint64 afterScroll = manager->cullingPasses();
    h.frames(4);
    QCOMPARE(manager->cullingPasses(), afterScroll);
}

void tst_Bridge::reparentedNodesFollowTheirNewAncestors() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    const QString sheet = sheetPng();
    auto sprite = [&sheet](const char* id, const char* frameX) {
        return QByteArray("SpriteItem { id: ") + id + "; objectName: \"" + id +
               "\"; property url source: \"file://" + sheet.toUtf8() +
               "\"; property real frameWidth: 10; property real frameHeight: 10; property int frameCount: 1;"
               " property real frameX: " +
               frameX + "; property bool running: true; property bool qmlAnimationTimerEnabled: true }";
    };
    QVERIFY(h.load(doc(QByteArray(R"(
Item { width: 200; height: 160
    Item { objectName: "from"; rotation: 30
        SpriteImageItem { objectName: "moved"; x: 10; y: 10; width: 10; height: 10
            property variant currentAnimation: s1
            )") + sprite("s1", "0") +
                       R"( }
        Rectangle { objectName: "turning"; x: 100; y: 80; width: 1; height: 1; color: "black"
            VisualItemPropertyObserver { objectName: "upright"; ignoreParentRotation: true
                Rectangle { width: 4; height: 4 } } }
        Rectangle { objectName: "clipped"; x: 50; y: 50; width: 10; height: 10; color: "red" } }
    Item { objectName: "to"; x: 5
        SpriteImageItem { x: 15; y: 15; width: 10; height: 10
            property variant currentAnimation: s2
            )" + sprite("s2", "10") +
                       R"( }
        Rectangle { objectName: "turning2"; rotation: 60; width: 1; height: 1; color: "black" } }
    SpriteImageItem { x: 100; y: 100; width: 10; height: 10
        property variant currentAnimation: s3
        )" + sprite("s3", "20") +
                       R"( } })")));
    h.frames(1);
    auto* manager = static_cast<CCAnimatedSpriteManager*>(h.wrapper()->managers()[1]);
    CCSpriteBatchNode* batch = manager->batchNodes().front();
    CCSprite* first = manager->spriteForItem(h.find("s1"));
    CCSprite* second = manager->spriteForItem(h.find("s2"));
    QQuickItem* from = h.find("from");
    QQuickItem* to = h.find("to");
    h.find("clipped")->setClip(true);

    h.find("moved")->setParentItem(to);
    h.find("upright")->setParentItem(h.find("turning2"));
    h.find("clipped")->setParentItem(to);
    h.frames(1);
    // The sequence now stacks after the one that was in its new parent first: its sprite is drawn on top.
    QCOMPARE(batch->indexOfSprite(first), 1);
    QCOMPARE(batch->indexOfSprite(second), 0);
    EXPECT_PIXEL(h.grab("reparented-sprite"), 22, 17, QColor(255, 0, 0));
    // A z change of its new ancestor re-sorts it: that ancestor now stacks above the third sequence.
    to->setZ(5);
    QCOMPARE(batch->indexOfSprite(first), 2);
    // The upright item is drawn against its new parent's turn, and its old parent can go.
    CCNode* upright = h.nodeOf(h.find("upright"));
    QCOMPARE(upright->getRotationInversionNode(), h.nodeOf(h.find("turning2")));
    delete h.find("turning");
    // The clip node made when the item started clipping moved with it, its base node inside.
    CCNode* clipped = h.nodeOf(h.find("clipped"));
    QVERIFY(clipped->getParent() != h.nodeOf(to));
    QCOMPARE(clipped->getParent()->getParent(), h.nodeOf(to));
    QCOMPARE(h.nodeOf(from)->getChildrenCount(), 0u);
    h.frames(1);
}

void tst_Bridge::relativeSpriteAndFontSourcesFollowTheirDocument() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    // The document lies in a sub-folder with its sheet and names both files by their bare names.
    const QString sub = dataDir() + QStringLiteral("/sub");
    QDir().mkpath(sub);
    QFile::remove(sub + QStringLiteral("/sheet.png"));
    QVERIFY(QFile::copy(sheetPng(), sub + QStringLiteral("/sheet.png")));
    QVERIFY(h.load(doc(R"(
Item { width: 200; height: 160
    SpriteImageItem { x: 20; y: 20; width: 10; height: 10
        property variant currentAnimation: s
        SpriteItem { id: s; objectName: "s"; property url source: "sheet.png"
            property real frameWidth: 10; property real frameHeight: 10; property int frameCount: 1
            property bool running: true; property bool qmlAnimationTimerEnabled: true } }
    Text { objectName: "t"; text: "Hen"; font.family: "hen.ttf" } })"),
                   QUrl::fromLocalFile(sub + QStringLiteral("/document.qml"))));
    h.frames(1);
    auto* manager = static_cast<CCAnimatedSpriteManager*>(h.wrapper()->managers()[1]);
    QVERIFY(manager->spriteForItem(h.find("s")));
    EXPECT_PIXEL(h.grab("relative-sprite"), 25, 25, QColor(255, 0, 0));
    CCLabelTTF* label = CCTextManager::labelOf(h.nodeOf(h.find("t")));
    QVERIFY(label);
    QCOMPARE(QString::fromUtf8(label->getFontName()), sub + QStringLiteral("/hen.ttf"));
}

// The item editor's panel hangs its own node under its parent item's node at its first event-loop
// pass; with a bridge that has no root layer yet there is nowhere to hang it, and it says so once.
void tst_Bridge::itemEditorPanelWithoutTreeSaysSo() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    qmlRegisterType<ItemEditor>("Lumo", 1, 0, "ItemEditorBase");
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^ItemEditor: ")));
    QQuickItem* root =
        h.load(doc("Item { width: 100; height: 100; ItemEditorBase { objectName: 'panel' } }"));
    QVERIFY(root);
    h.frames(1);
    CCNode* node = h.nodeOf(h.find("panel"));
    QVERIFY(node);
    QCOMPARE(node->getParent(), h.nodeOf(root));

    QQuickView view;
    Cocos2DWrapper wrapper(&view, nullptr); // its root layer never adopted
    view.rootContext()->setContextProperty(QStringLiteral("cocosWrapper"), &wrapper);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick 2.15\nimport Lumo 1.0\nItem { ItemEditorBase {} }\n", QUrl());
    QTest::ignoreMessage(QtWarningMsg, "ERROR: AbstractCCNodeManager: m_cocosScene was not initialized "
                                       "before, programmer error!");
    QTest::ignoreMessage(QtWarningMsg, "ItemEditor: The node of this item was not available. The function "
                                       "createBaseNodeAndAddToParent() may not be called before.");
    std::unique_ptr<QObject> panel(component.create(view.rootContext()));
    QVERIFY2(panel, qPrintable(component.errorString()));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QTEST_MAIN(tst_Bridge)
