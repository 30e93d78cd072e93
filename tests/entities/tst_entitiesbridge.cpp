// Entities with the cocos renderer: EntityBase's root reports its own geometry to the render bridge,
// and a moved, turned or scaled entity is drawn at its new place by the kit (pixels read back from
// the offscreen GLES 1.1 context), whether declared in the document or created by the manager.
#include "BridgeHarness.h"
#include "Cocos2DWrapper.h"
#include "EntityTypes.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

namespace {

const int W = 200, H = 160;

// A 40 x 20 red entity at (20, 20) on black; a component of a 20 x 20 green one for run-time creation.
const char* kScene = R"(
import QtQuick 2.0
import Lumo 1.0
Item {
    width: 200; height: 160
    Rectangle { anchors.fill: parent; color: "black" }
    EntityManager { id: entityManager; entityContainer: scene }
    Component {
        id: greenComponent
        EntityBase {
            entityType: "green"
            width: 20; height: 20
            Rectangle { anchors.fill: parent; color: "#00ff00" }
        }
    }
    function createGreen(x, y) {
        return entityManager.getEntityById(
            entityManager.createEntityFromComponentWithProperties(greenComponent, {x: x, y: y}))
    }
    Item {
        id: scene
        anchors.fill: parent
        EntityBase {
            objectName: "entity"
            entityType: "red"
            x: 20; y: 20; width: 40; height: 20
            Rectangle { anchors.fill: parent; color: "#ff0000" }
        }
    }
}
)";

bool near(QRgb pixel, QColor expected, int tolerance = 8) {
    return qAbs(qRed(pixel) - expected.red()) <= tolerance &&
           qAbs(qGreen(pixel) - expected.green()) <= tolerance &&
           qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

#define EXPECT_PIXEL(image, point, colour)                                                                   \
    QVERIFY2(near((image).pixel(point), colour), qPrintable(QStringLiteral("pixel (%1, %2) is %3")           \
                                                                .arg((point).x())                            \
                                                                .arg((point).y())                            \
                                                                .arg(QColor((image).pixel(point)).name())))

} // namespace

class TestEntitiesBridge : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void movedEntityIsDrawnAtItsNewPlace_data();
    void movedEntityIsDrawnAtItsNewPlace();
    void createdEntityFollowsItsMoves();
};

void TestEntitiesBridge::initTestCase() {
    Q_INIT_RESOURCE(lumo_qml);
    registerEntityTypes("Lumo");
}

void TestEntitiesBridge::movedEntityIsDrawnAtItsNewPlace_data() {
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<qreal>("rotation");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QPoint>("red");   // inside the entity's new footprint
    QTest::addColumn<QPoint>("black"); // inside the old one only
    QTest::newRow("moved") << QPointF(120, 100) << 0.0 << 1.0 << QPoint(155, 115) << QPoint(40, 30);
    // About the top-left corner (EntityBase's transform origin): 90 degrees clockwise puts the
    // 40 x 20 rectangle at x 0..20, y 20..60.
    QTest::newRow("turned") << QPointF(20, 20) << 90.0 << 1.0 << QPoint(10, 50) << QPoint(50, 30);
    QTest::newRow("scaled") << QPointF(20, 20) << 0.0 << 2.0 << QPoint(90, 55) << QPoint(150, 30);
    QTest::newRow("moved and turned") << QPointF(100, 60) << 180.0 << 1.0 << QPoint(70, 50) << QPoint(40, 30);
}

void TestEntitiesBridge::movedEntityIsDrawnAtItsNewPlace() {
    QFETCH(QPointF, position);
    QFETCH(qreal, rotation);
    QFETCH(qreal, scale);
    QFETCH(QPoint, red);
    QFETCH(QPoint, black);
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    h.view()->engine()->addImportPath(QStringLiteral("qrc:/qml"));
    QVERIFY(h.load(QString::fromLatin1(kScene)));
    QQuickItem* entity = h.find("entity");
    QVERIFY(entity && entity->inherits("VisualItemPropertyObserver"));
    QVERIFY(h.nodeOf(entity));
    h.frames(1);
    QImage before = h.grab();
    EXPECT_PIXEL(before, QPoint(40, 30), QColor(Qt::red));

    entity->setPosition(position);
    entity->setRotation(rotation);
    entity->setScale(scale);
    QCOMPARE(h.wrapper()->pendingCount(), 1); // collected, applied once in the frame's tick
    h.frames(1);
    const QImage after =
        h.grab(QTest::currentDataTag() == QByteArray("moved and turned") ? "entity-moved" : nullptr);
    EXPECT_PIXEL(after, red, QColor(Qt::red));
    EXPECT_PIXEL(after, black, QColor(Qt::black));
}

void TestEntitiesBridge::createdEntityFollowsItsMoves() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    h.view()->engine()->addImportPath(QStringLiteral("qrc:/qml"));
    QQuickItem* root = h.load(QString::fromLatin1(kScene));
    QVERIFY(root);
    QQmlExpression create(qmlContext(root), root, QStringLiteral("createGreen(140, 20)"));
    auto* green = qvariant_cast<QQuickItem*>(create.evaluate());
    QVERIFY(green);
    // What GameWindow.loadItemWithCocos does for every entity the manager creates.
    h.wrapper()->createCocosTreeFromQmlTree(green);
    QVERIFY(h.nodeOf(green));
    h.frames(1);
    EXPECT_PIXEL(h.grab(), QPoint(150, 30), QColor(Qt::green));

    green->setPosition(QPointF(140, 120));
    h.frames(1);
    const QImage image = h.grab();
    EXPECT_PIXEL(image, QPoint(150, 130), QColor(Qt::green));
    EXPECT_PIXEL(image, QPoint(150, 30), QColor(Qt::black));
}

QTEST_MAIN(TestEntitiesBridge)
#include "tst_entitiesbridge.moc"
