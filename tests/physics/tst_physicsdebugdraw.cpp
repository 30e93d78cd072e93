// The debug view of the world with both renderers: QPainter for the QML renderer, and the cocos
// renderer's own node drawing with GLES 1.1 in a real offscreen context, read back with glReadPixels.
#include "Box2DDebugDraw.h"
#include "Box2DDebugDrawNode.h"
#include "Box2DWorld.h"
#include "physicstestscene.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cocos2d.h>

namespace {

const int kSize = 200;

// A static 40 x 40 box at (40, 40) and a dynamic circle of radius 20 at (120, 100); no gravity.
const QByteArray kScene = R"(
import QtQuick 2.0
import Box2D 1.0
Item {
    width: 200; height: 200
    World { id: world; gravity: Qt.point(0, 0) }
    Body { bodyType: Body.Static; x: 40; y: 40; fixtures: Box { width: 40; height: 40 } }
    Body { x: 120; y: 100; fixtures: Circle { radius: 20; density: 1 } }
    DebugDraw { objectName: "debugDraw"; world: world; width: 200; height: 200 }
}
)";

bool isBackground(const QColor& c) {
    return c.red() < 8 && c.green() < 8 && c.blue() < 8;
}

} // namespace

class TestPhysicsDebugDraw : public QObject {
    Q_OBJECT
private slots:
    void paintsFixturesWithQPainter();
    void drawsFixturesWithGLES();
};

void TestPhysicsDebugDraw::paintsFixturesWithQPainter() {
    PhysicsTestScene scene;
    QVERIFY(scene.load(kScene));
    scene.frames(2);
    auto* debugDraw = scene.find<Box2DDebugDraw>("debugDraw");
    QVERIFY(debugDraw->flags() & QQuickItem::ItemHasContents);
    QVERIFY(!debugDraw->node()); // no cocos renderer here

    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    debugDraw->paint(&painter);
    painter.end();
    image.save(QStringLiteral(LUMO_BINARY_DIR "/physics-debugdraw-qpainter.png"));

    // Background: black at alpha 16; the box and the circle filled with Box2D's colours.
    QCOMPARE(image.pixelColor(180, 20).alpha(), 16);
    const QColor box = image.pixelColor(60, 60);
    QVERIFY2(box.green() > 150 && box.alpha() == 255, qPrintable(box.name(QColor::HexArgb)));
    const QColor circle = image.pixelColor(140, 120);
    QVERIFY2(circle.red() > 150 && circle.alpha() == 255, qPrintable(circle.name(QColor::HexArgb)));
    QCOMPARE(image.pixelColor(120, 60).alpha(), 16); // between them
}

void TestPhysicsDebugDraw::drawsFixturesWithGLES() {
    using namespace cocos2d;
    CCEGLView& view = CCEGLView::sharedOpenGLView();
    QVERIFY(view.Create("physics debug draw", kSize, kSize));
    CCDirector::sharedDirector()->setOpenGLView(&view);

    PhysicsTestScene scene;
    QVERIFY(scene.load(kScene));
    scene.frames(2);
    // The item's node sits where the bridge puts a root-level item: its top-left at the window's.
    CCNode* itemNode = CCNode::node();
    itemNode->setPosition(ccp(0, kSize));
    auto* node = new Box2DDebugDrawNode();
    node->setWorld(scene.world());
    node->setItemSize(kSize, kSize);
    itemNode->addChild(node);
    node->release();

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    itemNode->visit();
    glPopMatrix();
    QImage image(kSize, kSize, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    image = image.mirrored(false, true);
    image.save(QStringLiteral(LUMO_BINARY_DIR "/physics-debugdraw-gles.png"));

    const QColor box = image.pixelColor(60, 60);
    QVERIFY2(box.green() > 150 && box.red() < 160, qPrintable(box.name()));
    const QColor circle = image.pixelColor(140, 120);
    QVERIFY2(circle.red() > 150, qPrintable(circle.name()));
    QVERIFY(isBackground(image.pixelColor(120, 60)));
    QVERIFY(isBackground(image.pixelColor(20, 180)));
    QVERIFY(node->adapter().lineVertexCount() > 0 && node->adapter().triangleVertexCount() > 0);
    // The default GL state of the kit is back after the draw.
    QVERIFY(glIsEnabled(GL_TEXTURE_2D));

    // Invisible at opacity 0; the same opacity again (the item sets it after every step) is no change
    // that asks for a frame.
    node->setOpacity(0);
    QVERIFY(ccFrameDirtyFlag());
    ccFrameDirtyFlag() = false;
    node->setOpacity(0);
    QVERIFY(!ccFrameDirtyFlag());
    glClear(GL_COLOR_BUFFER_BIT);
    itemNode->visit();
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    QVERIFY(isBackground(image.pixelColor(60, kSize - 60)));

    CCPoolManager::sharedPoolManager()->pop(); // frees the autoreleased item node and its child
    CCDirector::purgeSharedDirector();
    view.release();
}

QTEST_MAIN(TestPhysicsDebugDraw)
#include "tst_physicsdebugdraw.moc"
