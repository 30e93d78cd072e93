/*
 * Drives an entity manager from QML by evaluating small JavaScript bodies inside loaded scenes and
 * comparing their results, mostly as text, with expected values. Each test row gets a new QML
 * engine and a new main scene, so generated ids and pools start from the same state every time.
 * Some tests load a second scene into the same engine and evaluate their scripts in that scene's
 * scope instead. A message handler records the log of the whole row in one shared list, which the
 * tests search for expected warnings. The teardown searches the same list for script errors, so a
 * row can fail there although its own comparisons passed. Objects destroyed by the manager vanish
 * only when deferred deletes are delivered, which the tests do by hand before they count children.
 */
#include "EntityTypes.h"
#include "System.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// Holds what was logged since the last init(). The message handler and eval() append to it;
// logged() and cleanup() read it.
QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

// Records first and then forwards, so a message still reaches the usual output as well as the list
// the tests search.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    g_messages.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// LUMO_SOURCE_DIR has to be a string literal, because it is joined with the path at compile time.
QUrl dataUrl(const QString& fileName) {
    return QUrl::fromLocalFile(QStringLiteral(LUMO_SOURCE_DIR "/tests/entities/data/") + fileName);
}

// Uncaught script errors as the QML engine reports them (the engine's own logs say "ERROR:").
bool isScriptError(const QString& message) {
    // The match is case-sensitive and needs a word boundary before the name. "TypeError: x is
    // undefined" and "Error: x" match, while "ERROR: EntityManager: ..." does not, so tests can
    // provoke the manager's own error logs without failing in cleanup(). The object is static so
    // that the pattern is built once and not for every message.
    static const QRegularExpression pattern(
        QStringLiteral("\\b(TypeError|ReferenceError|RangeError|SyntaxError|Error):|is not a function"));
    return pattern.match(message).hasMatch();
}

// Objects released with destroy() or deleteLater() wait for a posted event, and a test function
// does not return to the event loop in between. The null receiver delivers the pending deletions
// of all objects. Without this call, removed entities would still be counted as children of their
// container.
void deliverDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// QtTest calls the private slots by name: initTestCase() once, then init() and cleanup() around
// every row that the matching _data() function supplies. A new test needs a slot here, and its
// _data() twin must carry exactly the same name before the suffix.
class TestEntities : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ids_data();
    void ids();
    void types_data();
    void types();
    void pooledEntityIsReusedWithNewId();
    void poolSearchMatchesVariation_data();
    void poolSearchMatchesVariation();
    void prefilledPoolAndPoolingSwitch_data();
    void prefilledPoolAndPoolingSwitch();
    void restoresPropertiesOnReuse_data();
    void restoresPropertiesOnReuse();
    void removalHonoursProtection_data();
    void removalHonoursProtection();
    void serialisation_data();
    void serialisation();
    void badInputLeavesStateUnchanged_data();
    void badInputLeavesStateUnchanged();
    void missingPropertiesAreSkipped_data();
    void missingPropertiesAreSkipped();
    void entityDestroyedWhilePooledLeavesPool_data();
    void entityDestroyedWhilePooledLeavesPool();
    void destroyedEntityKeepsNewerHolderOfItsId();
    void staticEntitiesAndManagerDestroyedFirst();
    void creationByTypeNames_data();
    void creationByTypeNames();
    void scriptComponentRunsItsHooks();
    void entitySelectionBlinksAndRestores();
    void coreUpdatesTheContainersChildren();

private:
    // Returns null if the document cannot be created; otherwise the caller owns the object and
    // must delete it before m_engine goes.
    QObject* loadScene(const QString& fileName);
    QVariant eval(QObject* scope, const QString& body);
    // Evaluates in the main scene. Tests with a scene of their own call eval() with that scene's
    // root, so that the manager found is the one of that scene.
    QVariant run(const QString& body) { return eval(m_root.get(), body); }
    bool logged(const QString& text) const;
    // A table row of a script body, its expected result text and an expected log line (or "").
    void checkScriptRow();

    // Must outlive m_root and every scene a test loads, since their objects run in this engine.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
    // One object serves all rows. The engine's root context holds only a pointer to it, so it has
    // to outlive each engine; cleanup() resets the engine long before this member is destroyed.
    System m_system;
};

void TestEntities::initTestCase() {
    // Resources linked in from a static library may not register themselves, so this is done
    // explicitly. The import path qrc:/qml set in init() depends on it.
    Q_INIT_RESOURCE(lumo_qml);
    registerEntityTypes("Lumo");
    // Stays installed for the rest of the run; init() only empties the list between rows.
    g_previousHandler = qInstallMessageHandler(recordMessage);
}

void TestEntities::init() {
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qml"));
    // Has to be set before the scene is loaded, because bindings and handlers that run while the
    // scene is being created may already look up "system".
    m_engine->rootContext()->setContextProperty(QStringLiteral("system"), &m_system);
    // Cleared before loading and not after it, so that messages and script errors from the
    // creation of the scene count for this row.
    g_messages.clear();
    m_root.reset(loadScene(QStringLiteral("Scene.qml")));
    QVERIFY(m_root);
}

// The order matters. The scene goes first because its objects need a living engine, then the
// deletions it left pending are delivered, then the engine goes. The messages are examined last,
// so errors thrown in destruction handlers fail the row too.
void TestEntities::cleanup() {
    m_root.reset();
    deliverDeferredDeletes();
    m_engine.reset();
    QStringList errors;
    for (const QString& message : std::as_const(g_messages)) {
        if (isScriptError(message))
            errors.append(message);
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// The component may be a local variable, since the created object does not depend on it. The URL
// is a local file, so loading finishes at once and create() needs no wait for a ready status. The
// object lives in the engine's root context, where "system" was set.
QObject* TestEntities::loadScene(const QString& fileName) {
    QQmlComponent component(m_engine.get(), dataUrl(fileName));
    QObject* object = component.create();
    if (!object)
        qWarning() << component.errors();
    return object;
}

// Runs body as a function in the scope of object (its ids and properties are visible) and returns its
// result. A script error is recorded like any other, so cleanup() reports it.
QVariant TestEntities::eval(QObject* scope, const QString& body) {
    // The wrapper makes "return" and local variables legal in a body and gives it m as a short
    // name for the manager. For example, "return m.getEntityById('x')" becomes "(function() { var
    // m = entityManager; return m.getEntityById('x') })()". The context is the one of scope's
    // document, so entityManager is resolved there. A body without a return gives an invalid
    // QVariant, whose text is empty.
    QQmlExpression expression(qmlContext(scope), scope,
                              QStringLiteral("(function() { var m = entityManager; ") + body +
                                  QStringLiteral(" })()"));
    const QVariant result = expression.evaluate();
    // evaluate() keeps the error in the expression instead of logging it. The prefix "Error: "
    // makes isScriptError() match whatever the thrown value says.
    if (expression.hasError())
        g_messages.append(QStringLiteral("Error: ") + expression.error().toString());
    return result;
}

// Looks for a substring, so a row may give only the fixed part of a message and leave out paths or
// ids. Messages from loading a scene are found as well.
bool TestEntities::logged(const QString& text) const {
    for (const QString& message : std::as_const(g_messages)) {
        if (message.contains(text))
            return true;
    }
    return false;
}

// Generated ids consist of the entity type, the variation type if there is one, and the number of
// entities registered at that moment. Pooled entities do not add to that number.
void TestEntities::ids_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedLog");

    // A requested id that is in use is not refused: the second entity gets an underscore appended,
    // and the warning names the id it asked for.
    QTest::newRow("requested id, then taken")
        << "return [m.createEntityFromComponentWithProperties(roost, {entityId: "
           "'myEntityId'}), m.createEntityFromComponentWithProperties(roost, "
           "{entityId: 'myEntityId'})].join()"
        << "myEntityId,myEntityId_"
        << "WARNING: EntityManager: an entity wants to be created which id is "
           "already assigned to another entity - following entityId: myEntityId";
    // The second entity holds 'myEntityId_', so removing 'myEntityId' frees the plain id and the
    // third request gets it unchanged.
    QTest::newRow("requested id free again after removal")
        << "m.createEntityFromComponentWithProperties(roost, {entityId: 'myEntityId'});"
           "m.createEntityFromComponentWithProperties(roost, {entityId: 'myEntityId'});"
           "m.removeEntityById('myEntityId');"
           "return m.createEntityFromComponentWithProperties(roost, {entityId: 'myEntityId'})"
        << "myEntityId"
        << "";
    QTest::newRow("type, variation and registered count")
        << "for (var i = 0; i < 3; ++i) m.createEntityFromComponent(roost);"
           "return m.createEntityFromComponent(toyblock)"
        << "obstacle_toyblock_3"
        << "";
    // The requested entity and two roosts make three registered ones, so the toyblock would be
    // called obstacle_toyblock_3. That id is already held by the first roost, and the underscore
    // rule applies to generated ids too.
    QTest::newRow("generated id taken")
        << "m.createEntityFromComponentWithProperties(roost, {entityId: "
           "'obstacle_toyblock_3'});"
           "m.createEntityFromComponent(roost); m.createEntityFromComponent(roost);"
           "return m.createEntityFromComponent(toyblock)"
        << "obstacle_toyblock_3_"
        << "following entityId: obstacle_toyblock_3";
    QTest::newRow("type without variation")
        << "for (var i = 0; i < 3; ++i) m.createEntityFromComponent(toyblock);"
           "return m.createEntityFromComponent(roost)"
        << "roost_3"
        << "";
    // Every JavaScript object inherits members called 'constructor' and 'toString'. A lookup that
    // did not tell them from registered ids would report a taken id or return a function for an
    // unknown one.
    QTest::newRow("names of object members are plain ids")
        << "m.createEntityFromComponentWithProperties(roost, {entityId: 'constructor'});"
           "return [m.getEntityById('toString') === undefined, "
           "m.getEntityById('constructor').entityType].join()"
        << "true,roost"
        << "";
    // The teddy is created with nothing registered and gets the number 0, the roost then gets 1.
    // An unknown id yields undefined, and objectName mirrors the id.
    QTest::newRow("lookup by id and last added")
        << "var id = m.createEntityFromComponent(teddy); m.createEntityFromComponent(roost);"
           "return [m.getEntityById(id).variationType, m.getLastAddedEntity().entityId, "
           "m.getEntityById(id).objectName, m.getEntityById('nope') === undefined].join()"
        << "teddy,roost_1,obstacle_teddy_0,true"
        << "";
}

// Works only in tests whose _data() declares these three QString columns. A failed comparison
// leaves just this helper and not its caller, so callers should have nothing after the call that
// relies on success. Results are compared as text, which is why bodies join several values into
// one string.
void TestEntities::checkScriptRow() {
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QFETCH(QString, expectedLog);
    QCOMPARE(run(body).toString(), expected);
    if (!expectedLog.isEmpty())
        QVERIFY2(logged(expectedLog), qPrintable(g_messages.join(QLatin1Char('\n'))));
}

void TestEntities::ids() {
    checkScriptRow();
}

void TestEntities::types_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedLog");

    // A common start for the rows below, which leaves the new teddy in e for the expression each
    // row appends.
    const QString teddy = QStringLiteral("var e = m.getEntityById(m.createEntityFromComponent(teddy)); ");
    QTest::newRow("entity type") << teddy + "return e.isOfType('obstacle')"
                                 << "true"
                                 << "";
    QTest::newRow("variation type") << teddy + "return e.isOfType('teddy')"
                                    << "true"
                                    << "";
    QTest::newRow("other variation") << teddy + "return e.isOfType('choco')"
                                     << "false"
                                     << "";
    // The empty name is compared like any other: it fails against the variation 'teddy' here and
    // matches the roost below, whose variation is empty.
    QTest::newRow("empty name, variation set") << teddy + "return e.isOfType('')"
                                               << "false"
                                               << "";
    QTest::newRow("empty name, no variation")
        << "return m.getEntityById(m.createEntityFromComponent(roost)).isOfType('')"
        << "true"
        << "";
    // A name matches either the entity type or the variation, so 'obstacle' finds the toyblock and
    // the teddy while 'teddy' finds one. A name without entities gives an empty array and not
    // undefined, or reading its length would throw.
    QTest::newRow("array by type and variation")
        << "m.createEntityFromComponent(toyblock); m.createEntityFromComponent(teddy);"
           "m.createEntityFromComponent(roost);"
           "return [m.getEntityArrayByType('obstacle').length, m.getEntityArrayByType('teddy').length,"
           " m.getEntityArrayByType('coin').length].join()"
        << "2,1,0"
        << "";
    // An entity without a type is still registered, under a fallback name, and only a warning is
    // logged.
    QTest::newRow("no entity type set")
        << "return m.getEntityById(m.createEntityFromComponent(untyped)).entityType"
        << "UNDEFINED_ENTITY_TYPE"
        << "WARNING: EntityBase: you did not set an entityType for the entity";
    QTest::newRow("direct and nested components")
        << "var e = m.getEntityById(m.createEntityFromUrl(Qt.resolvedUrl('Composite.qml')));"
           "return [e.getComponent('boxCollider').objectName, e.getComponent('circleCollider') === undefined,"
           " e.getComponent('boxCollider').owningEntity === e].join()"
        << "boxCollider,true,true"
        << "";
    // The first value is read before the entity is hidden, so the row shows the change and not
    // just the final state.
    QTest::newRow("colliders follow visibility")
        << "var e = m.getEntityById(m.createEntityFromComponent(roost)); var a = e.collidersActive;"
           "e.visible = false; return [a, e.collidersActive].join()"
        << "true,false"
        << "";
}

void TestEntities::types() {
    checkScriptRow();
}

// In the first part the id is roost_0 again, because removal brought the registered count back to
// 0; the identity test proves that the object was reused. In the second part that roost is still
// registered, so the coin becomes coin_1. A further roost is added and the coin removed, which
// leaves two registered entities, and the same coin object returns as coin_2.
void TestEntities::pooledEntityIsReusedWithNewId() {
    // Component path: the signal order and the visibility between the two signals of each pair.
    QCOMPARE(run("var id = m.createEntityFromComponent(roost); var e = m.getEntityById(id);"
                 "m.removeEntityById(id);"
                 "var again = m.createEntityFromComponentWithProperties(roost, {x: 42});"
                 "return [again, m.getEntityById(again) === e, e.visible, e.x, e.parent === level].join()")
                 .toString(),
             QStringLiteral("roost_0,true,true,42,true"));
    // Each entry is id, signal and visibility at that moment. The entity is still visible at
    // entityDestroyed and hidden by movedToPool; on reuse it is hidden at usedFromPool and visible
    // again at entityCreated. Handlers may depend on this order.
    QCOMPARE(
        run("return root.signalLog.join(' ')").toString(),
        QStringLiteral("roost_0:entityCreated:true roost_0:entityDestroyed:true roost_0:movedToPool:false "
                       "roost_0:usedFromPool:false roost_0:entityCreated:true"));

    // URL path: the manager learns the document's type, so no document is loaded for the reuse.
    QCOMPARE(
        run("var url = Qt.resolvedUrl('Coin.qml'); var first = m.createEntityFromUrl(url);"
            "m.createEntityFromComponent(roost); var e = m.getEntityById(first); m.removeEntityById(first);"
            "var again = m.createEntityFromUrlWithProperties(url, {value: 5});"
            "return [first, again, m.getEntityById(again) === e, e.value, e.visible].join()")
            .toString(),
        QStringLiteral("coin_1,coin_2,true,5,true"));
}

// The pool holds a single teddy. A request that names only the entity type accepts any variation,
// while a request that names a variation needs an exact match.
void TestEntities::poolSearchMatchesVariation_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("reused");
    QTest::newRow("entity type only") << "{entityType: 'obstacle'}" << true;
    QTest::newRow("same variation") << "{entityType: 'obstacle', variationType: 'teddy'}" << true;
    QTest::newRow("other variation") << "{entityType: 'obstacle', variationType: 'choco'}" << false;
}

// The component passed is toyblock, yet the types in the property map decide the search: a pooled
// teddy is handed out for {entityType: 'obstacle'}. Comparing the objects tells reuse from a new
// entity that merely looks alike.
void TestEntities::poolSearchMatchesVariation() {
    QFETCH(QString, request);
    QFETCH(bool, reused);
    QCOMPARE(run("var id = m.createEntityFromComponent(teddy); var e = m.getEntityById(id); "
                 "m.removeEntityById(id);"
                 "var created = m.getEntityById(m.createEntityFromComponentWithProperties(toyblock, " +
                 request + ")); return created === e")
                 .toBool(),
             reused);
}

void TestEntities::prefilledPoolAndPoolingSwitch_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    const QString prefill =
        QStringLiteral("var url = Qt.resolvedUrl('Coin.qml'); m.createPooledEntitiesFromUrl(url, 20);");
    // In the census text each type shows its active entities, then its pooled ones, so coin=0/20
    // means none in play and twenty waiting.
    QTest::newRow("prefill")
        << prefill + "var pool = m.getPooledEntityArrayByType('coin');"
                     "return [root.census(), pool.every(function(e) { return !e.visible })].join()"
        << "roost=0/0 obstacle=0/0 coin=0/20 protected=0/0 restorable=0/0 "
           "UNDEFINED_ENTITY_TYPE=0/0,true";
    // The number is a target size and not an amount to add: asking for 20 a second time leaves 20
    // pooled and not 40.
    QTest::newRow("prefill twice") << prefill + "m.createPooledEntitiesFromUrl(url, 20); return root.census()"
                                   << "roost=0/0 obstacle=0/0 coin=0/20 protected=0/0 restorable=0/0 "
                                      "UNDEFINED_ENTITY_TYPE=0/0";
    QTest::newRow("switching pooling off destroys the pool")
        << prefill + "m.poolingEnabled = false; return root.census()"
        << "roost=0/0 obstacle=0/0 coin=0/0 protected=0/0 restorable=0/0 UNDEFINED_ENTITY_TYPE=0/0";
    // With pooling off a removed roost is destroyed, so both of its numbers are 0; with pooling on
    // it would show 0/1.
    QTest::newRow("manager pooling off destroys on removal")
        << "m.poolingEnabled = false; var id = m.createEntityFromComponent(roost); m.removeEntityById(id);"
           "return root.census()"
        << "roost=0/0 obstacle=0/0 coin=0/0 protected=0/0 restorable=0/0 UNDEFINED_ENTITY_TYPE=0/0";
}

void TestEntities::prefilledPoolAndPoolingSwitch() {
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QCOMPARE(run(body).toString(), expected);
    // The manager forgets destroyed entities at once, but they stay children of the container
    // until their deferred deletion runs.
    deliverDeferredDeletes();
    // The container holds exactly the pooled entities: destroyed ones are gone.
    QCOMPARE(run("return root.entityCount()").toInt(),
             run("return m.getPooledEntityArrayByType('coin').length").toInt());
}

// Each row changes an entity, pools it, reuses it with creationMap and then evaluates check on it.
// The expected values are those the document started with, unless the creation map or resetOnReuse
// says otherwise.
void TestEntities::restoresPropertiesOnReuse_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("creationMap");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");

    QTest::newRow("int") << "e.count = 7"
                         << "{}"
                         << "return e.count"
                         << "1";
    QTest::newRow("real") << "e.speed = 9.25"
                          << "{}"
                          << "return e.speed"
                          << "2.5";
    QTest::newRow("string") << "e.label = 'z'"
                            << "{}"
                            << "return e.label"
                            << "a";
    QTest::newRow("bool") << "e.armed = false"
                          << "{}"
                          << "return e.armed"
                          << "true";
    QTest::newRow("color") << "e.tint = 'blue'"
                           << "{}"
                           << "return String(e.tint)"
                           << "#ff0000";
    QTest::newRow("point") << "e.spot = Qt.point(5, 6)"
                           << "{}"
                           << "return e.spot.x + ',' + e.spot.y"
                           << "1,2";
    QTest::newRow("var array") << "e.path = [9]"
                               << "{}"
                               << "return JSON.stringify(e.path)"
                               << "[1,2]";
    QTest::newRow("item geometry") << "e.width = 99; e.rotation = 45"
                                   << "{}"
                                   << "return [e.width, e.rotation].join()"
                                   << "10,0";
    QTest::newRow("child item") << "e.child.frame = 4"
                                << "{}"
                                << "return e.child.frame"
                                << "0";
    // Writing a stored value to a bound property would remove its binding. The second read, after
    // hits is set to 5, shows that mood is still computed and not a restored constant.
    QTest::newRow("document binding keeps working")
        << "e.hits = 3"
        << "{}"
        << "var before = e.mood; e.hits = 5; return [before, e.mood].join()"
        << "fine,hurt";
    // With count back at 1 the child stands at 3, and setting count to 5 moves it to 15. A
    // restored plain value would have stayed at 3.
    QTest::newRow("bindable binding keeps working")
        << "e.count = 4"
        << "{}"
        << "var before = e.child.x; e.count = 5; return [before, e.child.x].join()"
        << "3,15";
    // doubled cannot be written, so it is right only if count itself went back from 4 to 1.
    QTest::newRow("read-only property follows") << "e.count = 4"
                                                << "{}"
                                                << "return e.doubled"
                                                << "2";
    // The map's values are applied first and the entity's own reset then overwrites them, so 'b'
    // and 6 do not survive.
    QTest::newRow("the entity's reset follows the creation map") << "e.label = 'z'"
                                                                 << "{label: 'b', count: 6}"
                                                                 << "return [e.label, e.count].join()"
                                                                 << "a,1";
    // With resetOnReuse false the changed values 7 and 4 remain, which shows that the reset is the
    // entity's work and not the engine's.
    QTest::newRow("the engine restores nothing itself") << "e.count = 7; e.child.frame = 4"
                                                        << "{resetOnReuse: false}"
                                                        << "return [e.count, e.child.frame].join()"
                                                        << "7,4";
    // Without the reset the map has the last word: count goes from 5 to 6, and label, which the
    // map does not name, keeps 'z'.
    QTest::newRow("only the creation map changes an entity that resets nothing")
        << "e.label = 'z'; e.count = 5"
        << "{resetOnReuse: false, count: 6}"
        << "return [e.label, e.count].join()"
        << "z,6";
    QTest::newRow("identity is the manager's") << ""
                                               << "{}"
                                               << "return [e.entityId, e.objectName].join()"
                                               << "restorable_0,restorable_0";
}

// The first script must return true for the rest to mean anything: a newly created entity would
// have the initial values anyway.
void TestEntities::restoresPropertiesOnReuse() {
    QFETCH(QString, change);
    QFETCH(QString, creationMap);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    // Created with a requested id, reused with a generated one: the stored entityId must not come back.
    QVERIFY(
        run("var id = m.createEntityFromComponentWithProperties(restorable, {entityId: 'first'});"
            "var e = m.getEntityById(id); " +
            change +
            "; m.removeEntityById(id); var again = m.createEntityFromComponentWithProperties(restorable, " +
            creationMap + "); return m.getEntityById(again) === e")
            .toBool());
    // The variable e of the first script was local to it, so the reused entity is fetched again as
    // the last one added.
    QCOMPARE(run("var e = m.getLastAddedEntity(); " + check).toString(), expected);
    QVERIFY(!logged(QStringLiteral("error message at resetting stored properties")));
}

// Every row starts with roost_0, roost_1, protected_2 and obstacle_toyblock_3. The census then
// shows which of them were pooled.
void TestEntities::removalHonoursProtection_data() {
    QTest::addColumn<QString>("removal");
    QTest::addColumn<QString>("expected");
    QTest::newRow("removeAllEntities")
        << "m.removeAllEntities()"
        << "roost=0/2 obstacle=0/1 coin=0/0 protected=1/0 restorable=0/0 UNDEFINED_ENTITY_TYPE=0/0";
    QTest::newRow("filter without argument")
        << "m.removeEntitiesByFilter()"
        << "roost=0/2 obstacle=0/1 coin=0/0 protected=1/0 restorable=0/0 UNDEFINED_ENTITY_TYPE=0/0";
    // Naming the protected type in the filter does not lift its protection, and the obstacle stays
    // because the filter does not name it.
    QTest::newRow("filter by type")
        << "m.removeEntitiesByFilter(['roost', 'protected'])"
        << "roost=0/2 obstacle=1/0 coin=0/0 protected=1/0 restorable=0/0 UNDEFINED_ENTITY_TYPE=0/0";
    QTest::newRow("protected by id") << "m.removeEntityById('protected_2')"
                                     << "roost=2/0 obstacle=1/0 coin=0/0 protected=1/0 restorable=0/0 "
                                        "UNDEFINED_ENTITY_TYPE=0/0";
    QTest::newRow("entity removes itself")
        << "m.getEntityById('roost_0').removeEntity()"
        << "roost=1/1 obstacle=1/0 coin=0/0 protected=1/0 restorable=0/0 UNDEFINED_ENTITY_TYPE=0/0";
    // The toyblock is created last in the setup, so it is the one that goes to the pool.
    QTest::newRow("last added") << "m.removeLastAddedEntity()"
                                << "roost=2/0 obstacle=0/1 coin=0/0 protected=1/0 restorable=0/0 "
                                   "UNDEFINED_ENTITY_TYPE=0/0";
}

// Checking the last id also confirms the numbering on which the rows rely when they address
// 'roost_0' and 'protected_2'.
void TestEntities::removalHonoursProtection() {
    QFETCH(QString, removal);
    QFETCH(QString, expected);
    QCOMPARE(run("m.createEntityFromComponent(roost); m.createEntityFromComponent(roost);"
                 "m.createEntityFromComponent(guarded); return m.createEntityFromComponent(toyblock)")
                 .toString(),
             QStringLiteral("obstacle_toyblock_3"));
    // The census reads the manager's own records, so no deferred deletes need to be delivered
    // first.
    QCOMPARE(run(removal + "; return root.census()").toString(), expected);
}

void TestEntities::serialisation_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("unexpectedLog");

    // The setup has a second teddy that is invisible, and it must be missing from the result. The
    // comparison is on text, so the order of the entities and of their keys is part of what is
    // checked.
    QTest::newRow("filtered")
        << "m.storeEntitiesAsJson(['choco', 'teddy'])"
        << R"({"obstacle_teddy_1":{"entityId":"obstacle_teddy_1","entityType":"obstacle","variationType":"teddy",)"
           R"("x":5,"y":6,"rotation":30,"size":3},"obstacle_choco_2":{"entityId":"obstacle_choco_2",)"
           R"("entityType":"obstacle","variationType":"choco","x":0,"y":0,"rotation":0,"size":0}})"
        << "does not have the property defined in toStoreProperties";
    // A filter that matches nothing gives an empty object and not undefined.
    QTest::newRow("no match") << "m.storeEntitiesAsJson(['coin'])"
                              << "{}"
                              << "";
    // Falsy values of the extra list (0, false, "") are stored; a property the entity lacks is not.
    QTest::newRow("extra properties")
        << "m.storeEntitiesAsJsonWithProperties(['choco'], ['size', 'clip', 'state', 'missing', 'opacity'])"
        << R"({"obstacle_choco_2":{"entityId":"obstacle_choco_2","entityType":"obstacle","variationType":"choco",)"
           R"("x":0,"y":0,"rotation":0,"size":0,"clip":false,"state":"","opacity":1}})"
        << "";
}

void TestEntities::serialisation() {
    QFETCH(QString, call);
    QFETCH(QString, expected);
    QFETCH(QString, unexpectedLog);
    // The ids follow from the creation order: roost_0, obstacle_teddy_1, obstacle_choco_2, then
    // the hidden teddy and the guarded entity. Changing this order changes the expected JSON.
    run("m.createEntityFromComponent(roost); m.createEntityFromComponentWithProperties(teddy, {x: 5, y: 6, "
        "rotation: 30}); m.createEntityFromComponent(choco);"
        "m.getEntityById(m.createEntityFromComponent(teddy)).visible = false;"
        "m.createEntityFromComponent(guarded)");
    QCOMPARE(run("return JSON.stringify(" + call + ")").toString(), expected);
    if (!unexpectedLog.isEmpty())
        QVERIFY2(!logged(unexpectedLog), qPrintable(g_messages.join(QLatin1Char('\n'))));
}

// Each call must give no result, log its message and leave the numbers of active, pooled and
// contained entities as they were.
void TestEntities::badInputLeavesStateUnchanged_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expectedLog");

    QTest::newRow("unknown type") << "m.createEntityFromEntityTypeAndVariationType({entityType: 'waypoint'})"
                                  << "ERROR: EntityManager: no entry found for entityType waypoint";
    QTest::newRow("no type") << "m.createEntityFromEntityTypeAndVariationType({x: 1})"
                             << "ERROR: EntityManager: no entityType value is contained in the properties";
    QTest::newRow("missing document") << "m.createEntityFromUrl(Qt.resolvedUrl('Missing.qml'))"
                                      << "ERROR: failed to create sprite from url:";
    QTest::newRow("document does not compile") << "m.createEntityFromUrl(Qt.resolvedUrl('Broken.qml'))"
                                               << "ERROR: failed to create sprite from url:";
    QTest::newRow("document is not an entity") << "m.createEntityFromUrl(Qt.resolvedUrl('NotAnEntity.qml'))"
                                               << "is not an EntityBase";
    QTest::newRow("component is not an entity") << "m.createEntityFromComponent(notAnEntity)"
                                                << "is not an EntityBase";
    QTest::newRow("not a component") << "m.createEntityFromComponent(level)"
                                     << "this is not a component";
    // The setup already removed this entity, so it lies in the pool. Removing it again must not
    // pool it twice.
    QTest::newRow("remove twice")
        << "m.removeEntityById('pooled')"
        << "WARNING: EntityManager: entity to remove could not be found with id: pooled";
    QTest::newRow("remove unknown id") << "m.removeEntityById('nobody')"
                                       << "entity to remove could not be found with id: nobody";
    // The result is kept in r so that the container can be put back before returning; the steps
    // that follow need a valid manager.
    QTest::newRow("no container")
        << "m.entityContainer = undefined; var r = m.createEntityFromComponent(roost); m.entityContainer = "
           "level;"
           "return r"
        << "ERROR: EntityManger: no valid enitityContainer defined, cannot create this entity!";
}

void TestEntities::badInputLeavesStateUnchanged() {
    QFETCH(QString, call);
    QFETCH(QString, expectedLog);
    // Leaves one active and one pooled roost, so that damage to either list shows up in the
    // census.
    run("m.createEntityFromComponent(roost); "
        "m.removeEntityById(m.createEntityFromComponentWithProperties(roost, "
        "{entityId: 'pooled'}))");
    // Pending deletions have to be settled before the first count as well as before the second, or
    // the two child counts could differ for reasons unrelated to the call.
    deliverDeferredDeletes();
    const QString before = run("return root.census() + ' children=' + root.entityCount()").toString();
    // Most rows are a single expression and get "return" put in front. A row with several
    // statements brings its own and is run as it stands.
    const QString body = call.contains(QLatin1String("return")) ? call : QStringLiteral("return ") + call;
    // An undefined result converts to an empty string, so this demands that no id came back.
    QCOMPARE(run(body).toString(), QString());
    deliverDeferredDeletes();
    QCOMPARE(run("return root.census() + ' children=' + root.entityCount()").toString(), before);
    QVERIFY2(logged(expectedLog), qPrintable(g_messages.join(QLatin1Char('\n'))));
}

void TestEntities::missingPropertiesAreSkipped_data() {
    QTest::addColumn<bool>("pooled");
    QTest::newRow("new entity") << false;
    QTest::newRow("pooled entity") << true;
}

// Both rows expect the same outcome, since a new and a reused entity must treat an unknown key
// alike: x is set, wingSpan is skipped with a warning and is not added to the object. The id is
// roost_0 in both cases, as the pooled roost is not counted.
void TestEntities::missingPropertiesAreSkipped() {
    QFETCH(bool, pooled);
    if (pooled)
        run("m.removeEntityById(m.createEntityFromComponent(roost))");
    QCOMPARE(run("var id = m.createEntityFromComponentWithProperties(roost, {x: 7, wingSpan: 3});"
                 "var e = m.getEntityById(id); return [id, e.x, e.wingSpan === undefined].join()")
                 .toString(),
             QStringLiteral("roost_0,7,true"));
    QVERIFY(logged(QStringLiteral("WARNING: EntityManager: the entity does not have the property wingSpan")));
}

void TestEntities::entityDestroyedWhilePooledLeavesPool_data() {
    QTest::addColumn<bool>("withParent");
    QTest::newRow("destroy()") << false;
    QTest::newRow("parent deleted") << true;
}

void TestEntities::entityDestroyedWhilePooledLeavesPool() {
    QFETCH(bool, withParent);
    // The pooled entity lives in its own container so that it can go with it.
    run("root.spare = Qt.createQmlObject('import QtQuick; Item {}', root); m.entityContainer = root.spare;"
        "m.removeEntityById(m.createEntityFromComponent(roost)); m.entityContainer = level");
    // Makes sure the entity really is in the pool; otherwise the later check for an empty pool
    // would prove nothing.
    QCOMPARE(run("return m.getPooledEntityArrayByType('roost').length").toInt(), 1);
    // Deleting the container takes the entity with it at once, from the C++ side, whereas
    // destroy() only schedules the deletion for later.
    if (withParent)
        delete m_root->property("spare").value<QObject*>();
    else
        run("m.getPooledEntityArrayByType('roost')[0].destroy()");
    deliverDeferredDeletes();
    QVERIFY(logged(QStringLiteral("removed it from the pool of entityType roost")));
    QCOMPARE(run("return m.getPooledEntityArrayByType('roost').length").toInt(), 0);
    // If the pool still held the dead entity, this creation could pick it up. A new roost in the
    // current container shows that it does not.
    QCOMPARE(
        run("var id = m.createEntityFromComponent(roost); return [id, m.getEntityById(id).parent === level]"
            ".join()")
            .toString(),
        QStringLiteral("roost_0,true"));
}

// With pooling off, removal only schedules the first 'x' for deletion, while its id is free at
// once and goes to a second entity, recognised by y being 3. Two objects then exist that have used
// the same id.
void TestEntities::destroyedEntityKeepsNewerHolderOfItsId() {
    QVERIFY(run("m.poolingEnabled = false; m.createEntityFromComponentWithProperties(roost, {entityId: 'x'});"
                "m.removeEntityById('x'); m.createEntityFromComponentWithProperties(roost, {entityId: 'x', "
                "y: 3});"
                "return m.getEntityById('x').y === 3")
                .toBool());
    // The older object is destroyed only here. Its destruction must not unregister the id, which
    // by now belongs to the newer entity.
    deliverDeferredDeletes();
    QCOMPARE(run("return [m.getEntityById('x') !== undefined, m.getEntityArrayByType('roost').length].join()")
                 .toString(),
             QStringLiteral("true,1"));
}

// Three entities ask to be registered and only two are. Either e[0] or e[2] may win the shared id,
// because the test does not rely on the order in which they complete.
void TestEntities::staticEntitiesAndManagerDestroyedFirst() {
    std::unique_ptr<QObject> scene(loadScene(QStringLiteral("StaticScene.qml")));
    QVERIFY(scene);
    // Of two static entities asking for the same id, the one completing first gets it and the other
    // stays unregistered.
    QCOMPARE(eval(scene.get(), "var e = root.entities; var holder = m.getEntityById('myEntityId');"
                               "return [e[1].entityId, holder === e[0] || holder === e[2],"
                               " m.getEntityArrayByType('roost').length].join()")
                 .toString(),
             QStringLiteral("roost_1,true,2"));
    // Deleting the manager while its entities live is the point of this test. Their destruction
    // handlers then run without it, and any script error they raise is reported by cleanup().
    delete scene->findChild<QObject*>(QStringLiteral("entityManager"));
    scene.reset();
    QVERIFY(logged(
        QStringLiteral("EntityManager: onDestruction: removing all dynamically created entities now...")));
    QVERIFY(logged(
        QStringLiteral("EntityBase: onDestruction(), emit entityDestroyed signal for entityId roost_1")));
}

void TestEntities::creationByTypeNames_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedLog");

    // The list's fourth entry, index 3, is a number. It is reported while the scene loads, and the
    // other three entries still give one pooled entity each.
    QTest::newRow("pre-created and pooled")
        << "return ['obstacle', 'coin', 'composite'].map(function(t) {"
           " return m.getPooledEntityArrayByType(t).length }).join()"
        << "1,1,1"
        << "ERROR: EntityManager: unknown type of dynamicCreationEntityList entry with index 3 , type is: "
           "number";
    QTest::newRow("pooled one is reused by name")
        << "var pooled = m.getPooledEntityArrayByType('coin')[0];"
           "return m.getEntityById(m.createEntityFromEntityTypeAndVariationType({entityType: 'coin'})) === "
           "pooled"
        << "true"
        << "";
    // A component known for the type is used and its variation replaced by the requested one. The
    // 1 in the id means that one entity was already registered when the script ran.
    QTest::newRow("unseen variation comes from a known one")
        << "var e = m.getEntityById(m.createEntityFromEntityTypeAndVariationType("
           "{entityType: 'obstacle', variationType: 'choco'})); return [e.entityId, e.variationType].join()"
        << "obstacle_choco_1,choco"
        << "";
    QTest::newRow("variation requested by name")
        << "return m.createEntityFromEntityTypeAndVariationType({entityType: 'obstacle', variationType: "
           "'teddy'})"
        << "obstacle_teddy_1"
        << "";
    QTest::newRow("a static entity does not teach its type")
        << "return m.createEntityFromEntityTypeAndVariationType({entityType: 'waypoint'})"
        << ""
        << "ERROR: EntityManager: no entry found for entityType waypoint";
    // One obstacle is waiting in the pool of this scene, as the first row shows. Naming only the
    // type still creates nothing here, unlike the coin request above, and the empty expected text
    // stands for an undefined result.
    QTest::newRow("no component for a type without variations")
        << "return m.createEntityFromEntityTypeAndVariationType({entityType: 'obstacle'})"
        << ""
        << "ERROR: an entity of type obstacle wants to be created, but it has never been created";
}

void TestEntities::creationByTypeNames() {
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QFETCH(QString, expectedLog);
    // This scene has a manager of its own, and the script's m refers to that one and not to the
    // main scene's. As a local variable the scene is destroyed before cleanup() resets the engine.
    std::unique_ptr<QObject> scene(loadScene(QStringLiteral("DynamicScene.qml")));
    QVERIFY(scene);
    QCOMPARE(eval(scene.get(), body).toString(), expected);
    if (!expectedLog.isEmpty())
        QVERIFY2(logged(expectedLog), qPrintable(g_messages.join(QLatin1Char('\n'))));
}

void TestEntities::scriptComponentRunsItsHooks() {
    std::unique_ptr<QObject> scene(loadScene(QStringLiteral("Helpers.qml")));
    QVERIFY(scene);
    // Only the two calls on counting raise actor.updates, to 2. The calls on passive and missing
    // must pass without a script error, and script() gives access to functions of the loaded
    // script, so twice(4) is 8.
    QCOMPARE(eval(scene.get(), "counting.update(); counting.update(); passive.update(); missing.update();"
                               "return [actor.initialized, actor.updates, counting.script().twice(4)].join()")
                 .toString(),
             QStringLiteral("11,2,8"));
    QVERIFY(logged(QStringLiteral("including source file '")));
    QVERIFY(logged(QStringLiteral("ERROR AT READING SOURCE FILE, NOT FOUND!")));
}

// Uses complete() to jump to the end of each swing, so the test needs neither an event loop nor
// real time.
void TestEntities::entitySelectionBlinksAndRestores() {
    std::unique_ptr<QObject> scene(loadScene(QStringLiteral("Helpers.qml")));
    QVERIFY(scene);
    QObject* selection = scene->property("selection").value<QObject*>();
    QObject* highlighted = scene->property("highlighted").value<QObject*>();
    QVERIFY(selection && highlighted);
    auto* animation = selection->findChild<QObject*>(QStringLiteral("opacityAnimation"));
    QVERIFY(animation);

    selection->setProperty("state", QStringLiteral("selected"));
    QCOMPARE(highlighted->property("opacity").toReal(), 1.0);
    QVERIFY(animation->property("running").toBool());
    // Each completed swing turns the animation round while the state lasts.
    QMetaObject::invokeMethod(animation, "complete");
    // The first swing ended at 0.5. The target is already 1.0 and the animation is running again,
    // so it was turned round as soon as it finished.
    QCOMPARE(highlighted->property("opacity").toReal(), 0.5);
    QCOMPARE(animation->property("to").toReal(), 1.0);
    QVERIFY(animation->property("running").toBool());
    QMetaObject::invokeMethod(animation, "complete");
    QCOMPARE(highlighted->property("opacity").toReal(), 1.0);
    QCOMPARE(animation->property("to").toReal(), 0.5);

    selection->setProperty("state", QString());
    QVERIFY(!animation->property("running").toBool());
    // 0.8 is neither end of the swing between 0.5 and 1.0, so merely stopping the animation at one
    // end would not satisfy this.
    QCOMPARE(highlighted->property("opacity").toReal(), 0.8);
}

void TestEntities::coreUpdatesTheContainersChildren() {
    std::unique_ptr<QObject> scene(loadScene(QStringLiteral("Helpers.qml")));
    QVERIFY(scene);
    QObject* core = scene->property("core").value<QObject*>();
    QObject* idle = scene->property("idleCore").value<QObject*>();
    QVERIFY(core && idle);
    QCOMPARE(core->objectName(), QStringLiteral("Core"));
    // The timer is looked up by its object name, so renaming it in the QML document makes
    // findChild() return null and this line crash.
    QVERIFY(core->findChild<QObject*>(QStringLiteral("updateTimer"))->property("running").toBool());
    // Without a container the loop does not run.
    QVERIFY(logged(
        QStringLiteral("WARNING: no entityContainer specified for core, do not run the update loop!")));
    QVERIFY(!idle->findChild<QObject*>(QStringLiteral("updateTimer"))->property("running").toBool());
    QVERIFY(logged(QStringLiteral("initialized Core, lastUpdate date property: ")));
    // A pass calls update() on every child that has one, in child order, and sums the time.
    scene->setProperty("updateOrder", QString());
    // Both calls run directly in this thread, and updateOrder was emptied just before. Two
    // children that append 1 and 2 therefore give "12" for each pass and "1212" in total.
    QVERIFY(QMetaObject::invokeMethod(core, "update"));
    QVERIFY(QMetaObject::invokeMethod(core, "update"));
    QCOMPARE(scene->property("updateOrder").toString(), QStringLiteral("1212"));
    // The two passes can follow each other so quickly that no time is measured, so a delta of 0 is
    // accepted. The sum includes the last delta and cannot be smaller.
    const double delta = core->property("deltaTime").toDouble();
    QVERIFY(delta >= 0 && core->property("timeSum").toDouble() >= delta);
}

// The scenes contain Qt Quick items, so this test needs the application object that QTEST_MAIN
// creates before the first slot runs.
QTEST_MAIN(TestEntities)
#include "tst_entities.moc"
