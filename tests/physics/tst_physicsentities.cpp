// The collider components inside real entities: EntityBase on EntityDeclarative, registered with an
// EntityManager from the engine's QML library, stepped through the scheduler with a fixed step.
// Covers falling onto the ground, finding the other entity from a contact handler
// (other.parent.parent.owningEntity), and the end of a contact whose partner is pooled or destroyed
// while the world delivers its contact events.
#include "Box2DBody.h"
#include "Box2DPlugin.h"
#include "Box2DWorld.h"
#include "EntityTypes.h"
#include "physicstestscene.h"

#include <QQmlExpression>
#include <QQuickItem>
#include <QtTest>
#include <box2d/b2_body.h>

namespace {

// A roost (static ground entity) made by the manager so that it can be pooled, and a player that falls
// onto it. The player's fixture counts begin and end contacts per other entity type and remembers what
// the idiom found; removeRoostOnBegin makes the player remove the roost from inside its own
// beginContact handler. A coin is a dynamic sensor that can be dropped onto the player later; when it
// touches the player it removes the roost.
const QByteArray kScene = R"(
import QtQuick 2.0
import Lumo 1.0
import Box2D 1.0
Item {
    id: root
    width: 400; height: 300
    property string roostId
    property bool removeRoostOnBegin: false
    property bool roostPooling: true

    EntityManager { id: entityManager; entityContainer: scene; poolingEnabled: true }

    Component {
        id: roostComponent
        EntityBase {
            entityType: "roost"
            poolingEnabled: root.roostPooling
            width: 200; height: 20
            BoxCollider { anchors.fill: parent; bodyType: Body.Static }
        }
    }
    Component {
        id: coinComponent
        EntityBase {
            entityType: "coin"
            width: 10; height: 10
            BoxCollider {
                anchors.fill: parent
                sensor: true
                fixture.onBeginContact: (other, normal) => {
                    if (other.parent.parent.owningEntity.isOfType("player"))
                        entityManager.removeEntityById(root.roostId)
                }
            }
        }
    }

    function dropCoin() {
        entityManager.createEntityFromComponentWithProperties(coinComponent, {x: 145, y: 100})
    }

    Item {
        id: scene
        anchors.fill: parent
        PhysicsWorld { gravity.y: -60; updatesPerSecondForPhysics: 60 }

        EntityBase {
            id: player
            objectName: "player"
            entityId: "player"
            entityType: "player"
            variationType: "chicken"
            x: 140; y: 150; width: 20; height: 20
            property int roostBegins: 0
            property int roostEnds: 0
            property var lastOther
            BoxCollider {
                anchors.fill: parent
                fixture.onBeginContact: (other, normal) => {
                    var entity = other.parent.parent.owningEntity
                    player.lastOther = entity
                    if (entity.entityType === "roost") {
                        ++player.roostBegins
                        if (root.removeRoostOnBegin)
                            entityManager.removeEntityById(entity.entityId)
                    }
                }
                fixture.onEndContact: (other) => {
                    if (other.parent.parent.owningEntity.entityType === "roost")
                        ++player.roostEnds
                }
            }
        }
    }

    Component.onCompleted: roostId = entityManager.createEntityFromComponentWithProperties(
                               roostComponent, {x: 50, y: 250})
}
)";

} // namespace

class TestPhysicsEntities : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playerFallsOntoTheRoost();
    void partnerRemovedDuringDelivery_data();
    void partnerRemovedDuringDelivery();
    void perStepSignalsReachEveryKindOfListener();
    void velocityBindingsFollowTheSimulation();

private:
    bool load(PhysicsTestScene& scene, const QByteArray& qml);
    QVariant eval(PhysicsTestScene& scene, const QString& expression);
};

void TestPhysicsEntities::initTestCase() {
    Q_INIT_RESOURCE(lumo_qml);
    Box2DPlugin().registerTypes("Lumo");
    registerEntityTypes("Lumo");
}

bool TestPhysicsEntities::load(PhysicsTestScene& scene, const QByteArray& qml) {
    scene.engine().addImportPath(QStringLiteral("qrc:/qml"));
    return scene.load(qml);
}

QVariant TestPhysicsEntities::eval(PhysicsTestScene& scene, const QString& expression) {
    QQmlExpression e(qmlContext(scene.root()), scene.root(), expression);
    const QVariant result = e.evaluate();
    if (e.hasError())
        qWarning() << e.error();
    return result;
}

void TestPhysicsEntities::playerFallsOntoTheRoost() {
    PhysicsTestScene scene;
    QVERIFY(load(scene, kScene));
    auto* player = scene.find<QQuickItem>("player");
    QVERIFY(player && player->inherits("EntityDeclarative"));
    QVERIFY(player->inherits("VisualItemPropertyObserver"));
    auto* roost =
        qvariant_cast<QQuickItem*>(eval(scene, QStringLiteral("entityManager.getEntityById(roostId)")));
    QVERIFY(roost);
    // The collider's body follows the entity: its origin is the entity's origin.
    auto* body = player->findChild<Box2DBody*>();
    QVERIFY(body && body->box2DBody() && body->target() == player);
    QCOMPARE(body->box2DBody()->GetPosition().x, 140.0f / 32);

    scene.frames(120);
    // Resting on the roost's top edge at y 250, and it was the roost the idiom found.
    QVERIFY2(qAbs(player->y() + 20 - 250) < 1, qPrintable(QString::number(player->y())));
    QCOMPARE(player->x(), 140.0);
    QCOMPARE(player->property("roostBegins").toInt(), 1);
    QCOMPARE(player->property("roostEnds").toInt(), 0);
    QCOMPARE(qvariant_cast<QQuickItem*>(player->property("lastOther")), roost);
    QVERIFY(eval(scene, QStringLiteral("player.lastOther.isOfType('roost')")).toBool());
    QCOMPARE(eval(scene, QStringLiteral("player.getComponent('boxCollider').colliderType")).toString(),
             QStringLiteral("box"));
}

// Removing the partner of a touching contact while contacts are delivered: a pooled partner is only
// deactivated, so the player hears the end of the contact in the same update; a destroyed partner's
// contacts end with its fixtures, and nobody is told.
void TestPhysicsEntities::partnerRemovedDuringDelivery_data() {
    QTest::addColumn<bool>("fromOwnBeginHandler"); // else from the coin's handler, once resting
    QTest::addColumn<bool>("pooling");
    QTest::addColumn<int>("expectedEnds");
    QTest::newRow("pooled in the player's beginContact") << true << true << 1;
    QTest::newRow("pooled in a third entity's beginContact") << false << true << 1;
    QTest::newRow("destroyed in the player's beginContact") << true << false << 0;
    QTest::newRow("destroyed in a third entity's beginContact") << false << false << 0;
}

void TestPhysicsEntities::partnerRemovedDuringDelivery() {
    QFETCH(bool, fromOwnBeginHandler);
    QFETCH(bool, pooling);
    QFETCH(int, expectedEnds);
    PhysicsTestScene scene;
    QVERIFY(load(scene, kScene));
    QObject* root = scene.root();
    root->setProperty("removeRoostOnBegin", fromOwnBeginHandler);
    root->setProperty("roostPooling", pooling);
    auto* player = scene.find<QQuickItem>("player");
    const QString roostId = root->property("roostId").toString();

    // Frame by frame until the roost is gone: the end must arrive in the update that removed it.
    int frames = 0;
    if (!fromOwnBeginHandler) {
        scene.frames(90); // resting
        QCOMPARE(player->property("roostBegins").toInt(), 1);
        eval(scene, QStringLiteral("dropCoin()"));
    }
    while (frames < 120 && eval(scene, "entityManager.getEntityById('" + roostId + "')").isValid()) {
        scene.frames(1);
        ++frames;
    }
    QVERIFY2(frames < 120, "the roost was never removed");
    QCOMPARE(player->property("roostBegins").toInt(), 1);
    QCOMPARE(player->property("roostEnds").toInt(), expectedEnds);
    if (pooling)
        QCOMPARE(
            eval(scene, QStringLiteral("entityManager.getPooledEntityArrayByType('roost').length")).toInt(),
            1);

    // Nothing more arrives later, and without the roost the player falls.
    const qreal restingY = player->y();
    scene.frames(30);
    QCOMPARE(player->property("roostBegins").toInt(), 1);
    QCOMPARE(player->property("roostEnds").toInt(), expectedEnds);
    QVERIFY(player->y() > restingY + 10);
}

// Pre-solve, post-solve and contactChanged are emitted only to fixtures that something listens to;
// handlers on the fixture, Connections and script connections made later all count as listeners.
void TestPhysicsEntities::perStepSignalsReachEveryKindOfListener() {
    PhysicsTestScene scene;
    QVERIFY(load(scene, R"(
import QtQuick 2.0
import Lumo 1.0
import Box2D 1.0
Item {
    width: 400; height: 300
    property int handlerPreSolves: 0
    property int handlerPostSolves: 0
    property int handlerChanges: 0
    property int connectionsPostSolves: 0
    property int scriptChanges: 0
    function countChange(other) { ++scriptChanges }
    function connectLate() { box.getComponent("boxCollider").fixture.contactChanged.connect(countChange) }
    EntityManager { id: entityManager; entityContainer: scene }
    Item {
        id: scene
        anchors.fill: parent
        PhysicsWorld { gravity.y: -60; updatesPerSecondForPhysics: 60 }
        EntityBase {
            id: box
            entityType: "box"
            x: 100; y: 200; width: 20; height: 20
            BoxCollider {
                id: collider
                anchors.fill: parent
                fixture.onPreSolve: ++handlerPreSolves
                fixture.onPostSolve: ++handlerPostSolves
                fixture.onContactChanged: ++handlerChanges
            }
            Connections {
                target: collider.fixture
                function onPostSolve(other) { ++connectionsPostSolves }
            }
        }
        EntityBase {
            entityType: "ground"
            x: 0; y: 250; width: 400; height: 20
            BoxCollider { anchors.fill: parent; bodyType: Body.Static }
        }
    }
}
)"));
    QObject* root = scene.root();
    scene.frames(60);
    QVERIFY(root->property("handlerPreSolves").toInt() > 0);
    QVERIFY(root->property("handlerPostSolves").toInt() > 0);
    QCOMPARE(root->property("connectionsPostSolves"), root->property("handlerPostSolves"));
    QVERIFY(root->property("handlerChanges").toInt() > 0);
    QCOMPARE(root->property("scriptChanges").toInt(), 0);
    eval(scene, QStringLiteral("connectLate()"));
    const int changes = root->property("handlerChanges").toInt();
    scene.frames(10);
    QCOMPARE(root->property("scriptChanges").toInt(), root->property("handlerChanges").toInt() - changes);
    QVERIFY(root->property("scriptChanges").toInt() >= 10);
}

// The body's velocities change at every step; bindings on them, direct or through the collider's
// aliases, and script connections made later see every change.
void TestPhysicsEntities::velocityBindingsFollowTheSimulation() {
    PhysicsTestScene scene;
    QVERIFY(load(scene, R"(
import QtQuick 2.0
import Lumo 1.0
import Box2D 1.0
Item {
    width: 400; height: 300
    property point bodyVelocity: collider.body.linearVelocity
    property point aliasVelocity: collider.linearVelocity
    property real aliasSpin: collider.angularVelocity
    EntityManager { id: entityManager; entityContainer: scene }
    Item {
        id: scene
        anchors.fill: parent
        PhysicsWorld { gravity.y: -60; updatesPerSecondForPhysics: 60 }
        EntityBase {
            entityType: "box"
            x: 100; y: 0; width: 20; height: 20
            BoxCollider { id: collider; anchors.fill: parent; density: 1; angularVelocity: 1 }
        }
    }
}
)"));
    QObject* root = scene.root();
    auto* body = root->findChild<Box2DBody*>();
    scene.frames(10);
    QVERIFY(body->linearVelocity().y() > 100);
    QCOMPARE(root->property("bodyVelocity").toPointF(), body->linearVelocity());
    QCOMPARE(root->property("aliasVelocity").toPointF(), body->linearVelocity());
    QCOMPARE(root->property("aliasSpin").toFloat(), body->angularVelocity());
    scene.frames(10);
    QCOMPARE(root->property("aliasVelocity").toPointF(), body->linearVelocity());

    // Bodies without any listener yet: a connection made later still hears every change.
    PhysicsTestScene quiet;
    QVERIFY(load(quiet, R"(
import QtQuick 2.0
import Lumo 1.0
import Box2D 1.0
Item {
    width: 400; height: 300
    property int lateChanges: 0
    function connectLate() { collider.body.linearVelocityChanged.connect(function() { ++lateChanges }) }
    EntityManager { id: entityManager; entityContainer: scene }
    Item {
        id: scene
        anchors.fill: parent
        PhysicsWorld { gravity.y: -60; updatesPerSecondForPhysics: 60 }
        EntityBase {
            entityType: "box"
            x: 100; y: 0; width: 20; height: 20
            BoxCollider { id: collider; anchors.fill: parent; density: 1 }
        }
    }
}
)"));
    quiet.frames(5);
    eval(quiet, QStringLiteral("connectLate()"));
    quiet.frames(5);
    QCOMPARE(quiet.root()->property("lateChanges").toInt(), 5);
}

QTEST_MAIN(TestPhysicsEntities)
#include "tst_physicsentities.moc"
