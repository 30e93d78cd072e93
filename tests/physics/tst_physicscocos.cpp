// Physics with the cocos renderer, through the real render bridge: a PhysicsWorld scene of entities
// with colliders, stepped by the bridge's scheduler with a fixed step and drawn by the kit into an
// offscreen GLES 1.1 context. The falling entity's node lands where its body lands, and the world's
// debug view draws the bodies' shapes and outlines through a node of its own in that same tree.
#include "Box2DDebugDraw.h"
#include "Box2DDebugDrawNode.h"
#include "Box2DPlugin.h"
#include "BridgeHarness.h"
#include "Cocos2DWrapper.h"
#include "EntityTypes.h"
#include "LumoScheduler.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <cocos2d.h>

namespace {

const int W = 200, H = 160;
const double kDt = 1.0 / 60;

// A red 20 x 20 box entity at (90, 20) over a ground entity (160 x 20 at (20, 130)) that has a collider
// but no picture, so only the debug view can show it; the world sits at z 10 above the entities.
QString scene(bool debugDrawVisible) {
    return QStringLiteral(R"(
import QtQuick 2.0
import Lumo 1.0
import Box2D 1.0
Item {
    width: 200; height: 160
    Rectangle { anchors.fill: parent; color: "black" }
    EntityManager { id: entityManager; entityContainer: scene }
    Item {
        id: scene
        anchors.fill: parent
        PhysicsWorld {
            objectName: "world"
            z: 10
            gravity.y: -60
            updatesPerSecondForPhysics: 60
            debugDrawVisible: %1
        }
        EntityBase {
            objectName: "box"
            entityType: "box"
            x: 90; y: 20; width: 20; height: 20
            Rectangle { anchors.fill: parent; color: "#ff0000" }
            BoxCollider { anchors.fill: parent; density: 1 }
        }
        EntityBase {
            entityType: "ground"
            x: 20; y: 130; width: 160; height: 20
            BoxCollider { anchors.fill: parent; bodyType: Body.Static }
        }
    }
}
)")
        .arg(debugDrawVisible ? QStringLiteral("true") : QStringLiteral("false"));
}

// One frame as the application runs it: the scheduler's pass (the world steps), then the director's
// frame, whose tick applies the collected geometry before the kit draws.
void runFrames(BridgeHarness& h, int count) {
    for (int i = 0; i < count; ++i) {
        h.wrapper()->scheduler()->update(kDt);
        h.frames(1, kDt);
    }
}

bool isBlack(QRgb pixel) {
    return qRed(pixel) < 10 && qGreen(pixel) < 10 && qBlue(pixel) < 10;
}

QString describe(const QImage& image, int x, int y) {
    return QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(QColor(image.pixel(x, y)).name());
}

// Whether a pixel of the row y between x0 and x1 is mostly magenta (Box2D's bounding-box colour).
bool magentaInRow(const QImage& image, int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
        const QRgb p = image.pixel(x, y);
        if (qRed(p) > 40 && qBlue(p) > 40 && qGreen(p) * 2 < qRed(p))
            return true;
    }
    return false;
}

} // namespace

class TestPhysicsCocos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void debugViewDrawsThroughTheBridge_data();
    void debugViewDrawsThroughTheBridge();
    void debugViewNodeGoesWithItsItem();
};

void TestPhysicsCocos::initTestCase() {
    Q_INIT_RESOURCE(lumo_qml);
    Box2DPlugin().registerTypes("Box2D");
    Box2DPlugin().registerTypes("Lumo");
    registerEntityTypes("Lumo");
}

void TestPhysicsCocos::debugViewDrawsThroughTheBridge_data() {
    QTest::addColumn<bool>("debugDrawVisible");
    QTest::newRow("debug view shown") << true;
    QTest::newRow("debug view hidden") << false;
}

void TestPhysicsCocos::debugViewDrawsThroughTheBridge() {
    QFETCH(bool, debugDrawVisible);
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    h.view()->engine()->addImportPath(QStringLiteral("qrc:/qml"));
    QVERIFY(h.load(scene(debugDrawVisible)));
    QQuickItem* box = h.find("box");
    auto* debugDraw = h.find("world")->findChild<Box2DDebugDraw*>();
    QVERIFY(box && debugDraw);
    // The bridge mirrors only items that draw: the world and its debug view get no node of their own.
    QVERIFY(!h.nodeOf(h.find("world")));

    runFrames(h, 120);
    // Landed: the box's bottom edge on the ground's top edge at y 130.
    QVERIFY2(qAbs(box->y() + 20 - 130) < 1, qPrintable(QString::number(box->y())));
    // The debug view hangs its own node under the scene's node, registered with the bridge.
    QVERIFY(debugDraw->node() && debugDraw->baseNode());
    QCOMPARE(h.nodeOf(debugDraw), debugDraw->baseNode());
    QCOMPARE(debugDraw->baseNode()->getParent(), h.nodeOf(h.find("world")->parentItem()));
    QCOMPARE(debugDraw->node()->getIsVisible(), debugDrawVisible);

    const QImage image = h.grab(debugDrawVisible ? "physics-debugdraw" : nullptr);
    // The box's picture is drawn where the body landed, not where it started.
    const QRgb landed = image.pixel(100, 120);
    QVERIFY2(qRed(landed) > 150 && qGreen(landed) < 120, qPrintable(describe(image, 100, 120)));
    QVERIFY2(isBlack(image.pixel(100, 30)), qPrintable(describe(image, 100, 30)));
    // The ground has no picture: only the debug view shows it, filled in Box2D's static-body green
    // at the view's opacity of 0.5, with the magenta outline of its bounding box around it.
    const QRgb ground = image.pixel(40, 140);
    if (debugDrawVisible) {
        QVERIFY2(qGreen(ground) > 80 && qGreen(ground) > qRed(ground) + 30,
                 qPrintable(describe(image, 40, 140)));
        QVERIFY(magentaInRow(image, 126, 20, 180) || magentaInRow(image, 127, 20, 180));
        QVERIFY(debugDraw->node()->adapter().lineVertexCount() > 0);
    } else {
        QVERIFY2(isBlack(ground), qPrintable(describe(image, 40, 140)));
    }
}

// Hiding the view hides its node; deleting it takes its node out of the tree and out of the registry.
void TestPhysicsCocos::debugViewNodeGoesWithItsItem() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    h.view()->engine()->addImportPath(QStringLiteral("qrc:/qml"));
    QVERIFY(h.load(scene(true)));
    auto* debugDraw = h.find("world")->findChild<Box2DDebugDraw*>();
    runFrames(h, 2);
    QVERIFY(debugDraw->node());
    cocos2d::CCNode* sceneNode = h.nodeOf(h.find("world")->parentItem());
    const unsigned int children = sceneNode->getChildrenCount();

    debugDraw->setVisible(false);
    QVERIFY(!debugDraw->node()->getIsVisible());
    QVERIFY(isBlack(h.grab().pixel(40, 140)));
    debugDraw->setVisible(true);
    QVERIFY(debugDraw->node()->getIsVisible());

    const int registered = h.wrapper()->registeredNodeCount();
    delete debugDraw;
    QCOMPARE(h.wrapper()->registeredNodeCount(), registered - 1);
    QCOMPARE(sceneNode->getChildrenCount(), children - 1);
    runFrames(h, 2); // the world steps on without its view
    QVERIFY(isBlack(h.grab().pixel(40, 140)));
}

QTEST_MAIN(TestPhysicsCocos)
#include "tst_physicscocos.moc"
